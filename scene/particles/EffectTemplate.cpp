/*
 * Gives a new particle kind constant scale and opacity curves of 1.
 */
#include "scene/particles/EffectTemplate.h"

ParticleTemplate::ParticleTemplate() {
  scale.SetKey(0.0f, 1.0f);
  scale.SetEndKey(1.0f);
  alpha.SetKey(0.0f, 1.0f);
  alpha.SetEndKey(1.0f);
}
