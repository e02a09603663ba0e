/*
 * Aliases the glm types and adds small value types and free functions around them, so values pass
 * straight between engine code and glm. Names such as Lerp, Slerp and Angle are shared: scalar
 * versions sit in Mathf, rotation versions in Quaternions, and vector versions are overloads in
 * the engine namespace. Functions return new values; the SmoothDamp pair also updates the velocity
 * passed by reference.
 */
#pragma once
// Vector, quaternion and colour types with the game's conventions: Y up, Z forward, X right
// (left-handed), angles in degrees where the game stores them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// RGBA colour in floats, where 1 is full intensity. Arithmetic does not limit the channels, so
// sums and products may leave 0..1.
struct Color {
  // Alpha starts at 1, so a default colour is opaque black and differs from Clear().
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  Vector4 ToVector4() const { return {r, g, b, a}; }
  // Compares channels exactly, so colours that differ only by rounding are unequal.
  friend bool operator==(const Color&, const Color&) = default;
};
Color operator*(const Color& c, float s);
// Multiplies channel by channel, alpha included, as for a tint: half-transparent times
// half-transparent gives alpha 0.25.
Color operator*(const Color& a, const Color& b);
Color operator+(const Color& a, const Color& b);

// Ray with a normalised direction.
struct Ray {
  Vector3 origin{0};
  // Code that sets this field directly must supply a unit vector; only the two-argument
  // constructor normalises.
  Vector3 direction{0, 0, 1};
  Ray() = default;
  Ray(const Vector3& o, const Vector3& d);
  // With a unit direction, distance is in world units; a negative one gives a point behind the
  // origin.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Rectangle given by its minimum corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The minimum edges are inside and the maximum edges outside, so adjoining rectangles never both
  // claim a point on their shared edge. With zero width or height nothing is inside.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

namespace Vectors {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vectors

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The gap between 1 and the next float, about 1.19e-7, not the smallest positive float.
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
// As maxSpeed in SmoothDamp with a positive smoothTime, this removes the speed limit.
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, limited to 0..1: InverseLerp(10, 20, 15) = 0.5. Also works with a
// above b, and gives 0 when they are equal.
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
// Call once per step with the same velocity variable, which carries the motion over; resetting it
// between steps loses the smoothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for zero and positives, like the engine the game was designed on
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
}  // namespace Mathf

// Vector helpers.
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero for (near-)zero vectors
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// Removes the part of v along the normal; with a zero normal, v comes back unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Shortens a vector longer than maxLength and keeps its direction; shorter ones are returned as
// they are.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Multiplies component by component.
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
float Magnitude(const Vector2& v);
Vector2 Normalized(const Vector2& v);
float Distance(const Vector2& a, const Vector2& b);
// True when the points are at most tolerance apart; unlike the scalar version, the tolerance does
// not grow with the values.
bool Approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-5f);

// Quaternion helpers (rotations act like the engine the game was designed on: positive angles
// about Y turn forward towards right).
namespace Quaternions {
Quaternion Identity();
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion Euler(float x, float y, float z);  // degrees, applied Z, then X, then Y
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // degrees in [0, 360)
// Turns the Z axis onto forward and Y as close to up as that allows. A zero forward gives the
// identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::up);
// Turns the direction of from onto that of to by the shortest arc; lengths do not matter.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Cheaper than Slerp, but the turning speed varies along the way; the result is normalised.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Never overshoots. A negative step stays at from, because Slerp limits t to 0, unlike
// MoveTowards, which would back away.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
}  // namespace Quaternions

}  // namespace engine
