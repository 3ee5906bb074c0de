#pragma once
// A placed plant or lawn ornament: a record in the application's defense list.
// This holds what the placement test uses; the defense runtime adds the rest
// of the record.
class Actor;

struct Defense {
  float x = 0.0f;  // screen pixels
  float y = 0.0f;
  // The placement-radius ring ("DefensePlacementRadii"): cel 1 while a spot
  // being tested is too near, cel 0 otherwise. May be null.
  Actor* radiusActor = nullptr;
};
