#pragma once
// Every track of the show by name, and the tracks the frame reads. A track with keys gives its
// value in place of a formula of the code; a track with no keys leaves the formula in force,
// computed as it always is.
#include <array>
#include <cstddef>

#include "math/track.h"

// The tracks in the show file's order: id i is row i of trackTable, and the sync editor's
// track i (the demo asks for them in this order).
enum class TrackId {
  CameraEyeX,
  CameraEyeY,
  CameraEyeZ,
  CameraTargetX,
  CameraTargetY,
  CameraTargetZ,
  CityCameraHeight,
  CityCameraDistance,
  CityCameraTilt,
  CityCameraTurn,
  ArcCameraRoll,
  ArcCameraSwing,
  FieldCameraHeight,
  FieldCameraDistance,
  FieldCameraTilt,
  FieldCameraTurn,
  PointLightRed,
  PointLightGreen,
  PointLightBlue,
  PointLightIntensity,
  SpotLightCone,
  SpotLightFalloff,
  LookTime,
  LookAmount,
  CaptionOpacity,
};
inline constexpr std::size_t trackCount = static_cast<std::size_t>(TrackId::CaptionOpacity) + 1;

struct TrackRow {
  TrackId id;
  const char* name;    // as the show file and the sync editor name it
  const char* drives;  // what its value takes the place of, with its unit
};
inline constexpr TrackRow trackTable[trackCount] = {
    {TrackId::CameraEyeX, "camera.eye.x", "the camera's position, x (units; 0)"},
    {TrackId::CameraEyeY, "camera.eye.y", "the camera's position, y (units; 0)"},
    {TrackId::CameraEyeZ, "camera.eye.z", "the camera's position, z (units; 10)"},
    {TrackId::CameraTargetX, "camera.target.x", "the point the camera looks at, x (units; 0)"},
    {TrackId::CameraTargetY, "camera.target.y", "the point the camera looks at, y (units; 0)"},
    {TrackId::CameraTargetZ, "camera.target.z", "the point the camera looks at, z (units; 0)"},
    {TrackId::CityCameraHeight, "city.camera.height", "the city's view: the eye's height over the city's centre (units; 2)"},
    {TrackId::CityCameraDistance, "city.camera.distance", "the city's view: the city's centre in front of the eye (units; 13)"},
    {TrackId::CityCameraTilt, "city.camera.tilt", "the city's view: its tilt about X (radians; the phrase's tilt + 0.1)"},
    {TrackId::CityCameraTurn, "city.camera.turn", "the city's view: its turn about Y (radians; the phrase's spin x scene time + 1)"},
    {TrackId::ArcCameraRoll, "arc.camera.roll", "the arc's view: its roll about Z (radians; sin(0.1 t + 1) x 0.1)"},
    {TrackId::ArcCameraSwing, "arc.camera.swing", "the arc's view: its swing about Y (radians; -3 / (t + 1))"},
    {TrackId::FieldCameraHeight, "cylinder_field.camera.height", "the field's view: the eye's height over the field's centre (units; 2)"},
    {TrackId::FieldCameraDistance, "cylinder_field.camera.distance", "the field's view: the field's centre in front of the eye (units; 10)"},
    {TrackId::FieldCameraTilt, "cylinder_field.camera.tilt", "the field's view: its tilt about X (radians; the phrase's tilt + 1)"},
    {TrackId::FieldCameraTurn, "cylinder_field.camera.turn", "the field's view: its turn about Y (radians; the phrase's spin x scene time + 1)"},
    {TrackId::PointLightRed, "light.point.red", "the point light's red, a factor of its ambient, diffuse and specular red (1)"},
    {TrackId::PointLightGreen, "light.point.green", "the point light's green, as red (1)"},
    {TrackId::PointLightBlue, "light.point.blue", "the point light's blue, as red (1)"},
    {TrackId::PointLightIntensity, "light.point.intensity", "the point light's intensity, a factor of all its colours (1)"},
    {TrackId::SpotLightCone, "light.spot.cone", "the spot light's cone angle (\"spotConeAngle\", degrees; 40)"},
    {TrackId::SpotLightFalloff, "light.spot.falloff", "the spot light's angular attenuation (\"spotAngAtten\"; 55)"},
    {TrackId::LookTime, "look.time", "the time the post-processing look is handed (\"time\", beats; beat - the entry's look_from)"},
    {TrackId::LookAmount, "look.amount", "how much of the post-processing look shows: 0 the plain picture, 2 twice its effect (1)"},
    {TrackId::CaptionOpacity, "caption.opacity", "the caption's opacity: 0 gone, 1 as its picture has it (1)"},
};

namespace show_tracks_detail {
constexpr bool everyRowAtItsId() {
  for (std::size_t i = 0; i < trackCount; ++i) {
    if (static_cast<std::size_t>(trackTable[i].id) != i) return false;
  }
  return true;
}
}  // namespace show_tracks_detail
static_assert(show_tracks_detail::everyRowAtItsId(), "trackTable: row i must be the track of TrackId i");

// The show's tracks, indexed by TrackId, and the row of the frame being drawn.
struct ShowTracks {
  std::array<Track, trackCount> tracks;
  double row = 0.0;  // the frame's beat * rowsPerBeat; set before a frame reads a track

  Track& operator[](TrackId id) { return tracks[static_cast<std::size_t>(id)]; }
  const Track& operator[](TrackId id) const { return tracks[static_cast<std::size_t>(id)]; }
};
// Process-wide; every track empty until a show file gives it keys. Read and written on the
// frame's thread only.
extern ShowTracks showTracks;

// The track's value at showTracks.row, or `formula` when the track has no keys.
inline double tracked(TrackId id, double formula) {
  const Track& track = showTracks[id];
  return track.empty() ? formula : trackValue(track, showTracks.row);
}

// The id of the track of that name; false when there is none.
bool trackIdNamed(const char* name, std::size_t length, TrackId* id);
