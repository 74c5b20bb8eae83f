#pragma once
// Scene renderers: each draws into the bound framebuffer with phongProgram current, as a pure
// function of its time argument (beats). drawParticleLayer takes the beat time itself.
void drawIntroScene(double t);
void drawSpiralChainsScene(double t);
void drawCityScene(double t);
void drawBranchingTreeScene(double t);
void drawArcScene(double t);
void drawCylinderFieldScene(double t);
void drawParticleLayer(double beat);
