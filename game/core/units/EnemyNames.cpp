/*
 * Turns the enemy name in a wave into a kind id by walking one constant table from the top and
 * comparing whole strings, capitals and spaces included.
 */
#include "game/core/units/EnemyNames.h"

namespace enemykind {

namespace {

struct Spelling {
  const wchar_t* name;
  int32_t id;
};

// Each accepted form needs a row of its own, and several rows share an id: "Fire Ant" and
// "fireant" both give 4, while "Fire ant" has no row and gives -1. Ids 19 and 21 have no row
// either, so no name can yield them here.
const Spelling kWaveNames[] = {
    {L"Beetle", 0},         {L"beetle", 0},          {L"Ant", 1},
    {L"ant", 1},            {L"Slug", 2},            {L"slug", 2},
    {L"Snail", 3},          {L"snail", 3},           {L"Fire Ant", 4},
    {L"fire ant", 4},       {L"FireAnt", 4},         {L"fireant", 4},
    {L"Earwig", 5},         {L"earwig", 5},          {L"Scorpion", 6},
    {L"scorpion", 6},       {L"Praying Mantis", 7},  {L"praying mantis", 7},
    {L"PrayingMantis", 7},  {L"prayingmantis", 7},   {L"Flying Beetle", 8},
    {L"flying beetle", 8},  {L"FlyingBeetle", 8},    {L"flyingbeetle", 8},
    {L"Fruit Fly", 9},      {L"fruit fly", 9},       {L"FruitFly", 9},
    {L"fruitfly", 9},       {L"Grasshopper", 10},    {L"grasshopper", 10},
    {L"Ant Queen", 11},     {L"ant queen", 11},      {L"AntQueen", 11},
    {L"antqueen", 11},      {L"Moth", 12},           {L"moth", 12},
    {L"Mothra", 13},        {L"mothra", 13},         {L"Locust", 14},
    {L"locust", 14},        {L"Flying Mantis", 15},  {L"flying mantis", 15},
    {L"FlyingMantis", 15},  {L"flyingmantis", 15},   {L"King Locust", 16},
    {L"king locust", 16},   {L"KingLocust", 16},     {L"kinglocust", 16},
    {L"TopHatSnail", 17},   {L"Centipede", 18},      {L"centipede", 18},
    {L"Millipede", 20},     {L"millipede", 20},
};

}  // namespace

int32_t FromWaveName(const std::wstring& name) {
  for (const Spelling& s : kWaveNames) {
    if (name == s.name) return s.id;
  }
  return -1;
}

}  // namespace enemykind
