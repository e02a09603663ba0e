/*
 * Implements the scalar, vector, colour and rotation helpers without any state of their own; the
 * SmoothDamp pair keeps its state in the velocity that the caller passes back on the next step.
 * Degenerate input gets a fixed answer: Normalized turns near-zero vectors into exact zero, and
 * the rotation builders test for that zero and return the identity. Values going into acos and
 * asin are limited first, since rounding just past 1 would give NaN.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Floor rounds down, so negatives wrap up into range: Repeat(-30, 360) = -30 + 360 = 330. The
// clamp catches rounding that lands just outside.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
  // Folds a cycle of twice the length: PingPong(5, 3) stays 5 within 0..6, then gives 3 - |5 - 3|
  // = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
  // Finds the shortest signed turn, above -180 and up to 180. From 350 to 10, -340 wraps to 20;
  // from 10 to 350, 340 becomes -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// The result is not wrapped: LerpAngle(350, 10, 0.5) = 350 + 20 * 0.5 = 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target once it is within reach prevents overshoot. A negative maxDelta moves
  // away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x, the decay of a critically damped spring over this step.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the remaining distance to maxSpeed * smoothTime limits the speed. The target is then
  // shifted to match, which is why the real one is kept in originalTo.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The two comparisons agree when the step has crossed the real target, from either side, so the
  // result stops there instead of swinging past.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}
bool Approximately(float a, float b) {
  // The tolerance is one millionth of the larger magnitude, about 0.001 near 1000, with a floor of
  // eight epsilons so that values close to zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float dist = Magnitude(d);
  // The zero test prevents a division by zero when maxDistanceDelta is negative.
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + d / dist * maxDistanceDelta;
}
Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
  // Needs a unit normal. Direction (1, -1, 0) on normal (0, 1, 0) has dot -1, so 2 * normal is
  // added, giving (1, 1, 0).
  return -2.0f * Dot(normal, direction) * normal + direction;
}
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float sqr = SqrMagnitude(onNormal);
  if (sqr < Mathf::Epsilon) return Vector3(0);
  // Dividing by the squared length means onNormal need not be a unit vector.
  return onNormal * (Dot(v, onNormal) / sqr);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float sqr = SqrMagnitude(v);
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}
float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = Angle(from, to);
  // The cross product points along the axis for a positive turn: forward to right about up gives
  // +90. Parallel and opposite vectors have a zero cross product and count as positive.
  float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
  return unsignedAngle * sign;
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  Vector3 t = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vector3 output = t + (change + temp) * exp;
  // A positive dot product means the step went beyond the real target in the direction of travel.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  float ma = Magnitude(a), mb = Magnitude(b);
  // A near-zero vector has no usable direction to rotate, so the blend is linear.
  if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / ma, nb = b / mb;
  float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
  // Length and direction are blended separately: halfway from (2, 0, 0) to (0, 0, 4) is a vector
  // of length 3 at 45 degrees.
  float length = Mathf::LerpUnclamped(ma, mb, t);
  if (angle < 1e-5f) return Lerp(a, b, t);
  Vector3 axis = Cross(na, nb);
  // Opposite vectors leave the plane of rotation undefined. Any perpendicular axis will do, and
  // the 0.9 test avoids crossing na with a vector nearly parallel to it.
  if (SqrMagnitude(axis) < 1e-12f) {
    axis = Cross(na, std::fabs(na.x) < 0.9f ? Vectors::right : Vectors::up);
  }
  Quaternion q = glm::angleAxis(angle * t, glm::normalize(axis));
  return (q * na) * length;
}
float Magnitude(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vector2 Normalized(const Vector2& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector2(0);
}
float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
bool Approximately(const Vector3& a, const Vector3& b, float tolerance) {
  return SqrMagnitude(a - b) <= tolerance * tolerance;
}

namespace Quaternions {
Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0.0f) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}
Quaternion Euler(float x, float y, float z) {
  // Z first, then X, then Y (extrinsic), i.e. q = qy * qx * qz.
  return AngleAxis(y, Vectors::up) * AngleAxis(x, Vectors::right) * AngleAxis(z, Vectors::forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }
Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Euler(): decompose R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(q);
  // Column-major: m[col][row]. Row 1, column 2 holds -sin(x).
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = +-90 degrees, Y and Z turn about the same line and cannot be told apart, so Z is set
  // to 0 and Y takes the whole turn.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative can round to exactly 360, which must become 0 to stay in
    // range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.0f) return Identity();
  Vector3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right.
    r = Cross(std::fabs(f.y) < 0.9f ? Vectors::up : Vectors::forward, f);
  }
  r = Normalized(r);
  // Recomputed from the other two axes because the given up need not be perpendicular to forward;
  // the matrix must be orthonormal for the quaternion conversion.
  Vector3 u = Cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Normalized(from), b = Normalized(to);
  if (SqrMagnitude(a) == 0.0f || SqrMagnitude(b) == 0.0f) return Identity();
  float d = Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  // For opposite directions the cross product vanishes, so a half turn about any perpendicular
  // axis is used.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Cross(Vectors::right, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(Vectors::up, a);
    return glm::angleAxis(Mathf::PI, Normalized(axis));
  }
  Vector3 c = Cross(a, b);
  // With angle A between the vectors, s = 2cos(A/2), so s / 2 is the w part and c / s has length
  // sin(A/2). At 90 degrees s is about 1.414 and w about 0.707.
  float s = std::sqrt((1.0f + d) * 2.0f);
  return glm::normalize(Quaternion(s * 0.5f, c.x / s, c.y / s, c.z / s));
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping the sign makes the blend take the shorter way.
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t,
                                   a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, which keeps the result within 0..180.
  float d = std::fabs(glm::dot(a, b));
  d = std::min(d, 1.0f);
  // Differences below roughly 0.16 degrees read as 0, where acos is too imprecise in float.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Prevents a division by zero and lands exactly on the goal once Angle reads 0.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
}  // namespace Quaternions

}  // namespace engine
