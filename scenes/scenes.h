#pragma once
// Scene renderers: each emits its cylinder and instances to `out` as a pure function of its time
// argument (beats) and of the show's tracks (scenes/show_tracks.h: no keys, no effect);
// drawParticleLayer takes the beat time itself. They make no GL call.
#include "geometry/instance_sink.h"

void drawIntroScene(double t, InstanceSink& out);
void drawSpiralChainsScene(double t, InstanceSink& out);
void drawCityScene(double t, InstanceSink& out);
void drawBranchingTreeScene(double t, InstanceSink& out);
void drawArcScene(double t, InstanceSink& out);
void drawCylinderFieldScene(double t, InstanceSink& out);
void drawParticleLayer(double beat, InstanceSink& out);
