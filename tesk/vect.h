#pragma once

#include <cmath>

namespace tesk
{
/// The library-wide distance tolerance: positions closer than this are one mesh point.
constexpr double ZERO = 1e-12;

/// A two-dimensional double vector: every mesh coordinate is one.
class Vect
{
public:
    Vect() = default;
    Vect(const double& x, const double& y) : mx(x), my(y) {}

    double& X() { return mx; }
    double& Y() { return my; }
    const double& X() const { return mx; }
    const double& Y() const { return my; }

    Vect& operator+=(const Vect& other)
    {
        mx += other.mx;
        my += other.my;
        return *this;
    }
    Vect& operator-=(const Vect& other)
    {
        mx -= other.mx;
        my -= other.my;
        return *this;
    }

    double module() const { return std::sqrt(mx * mx + my * my); }

private:
    double mx = 0.0;
    double my = 0.0;
};

inline Vect operator+(const Vect& a, const Vect& b)
{
    return Vect(a.X() + b.X(), a.Y() + b.Y());
}
inline Vect operator-(const Vect& a, const Vect& b)
{
    return Vect(a.X() - b.X(), a.Y() - b.Y());
}
inline Vect operator/(const Vect& a, double d)
{
    return Vect(a.X() / d, a.Y() / d);
}

/// The dot product.
inline double operator*(const Vect& a, const Vect& b)
{
    return a.X() * b.X() + a.Y() * b.Y();
}

/// The two-dimensional cross product: positive when b turns left of a.
inline double Cross(const Vect& a, const Vect& b)
{
    return a.X() * b.Y() - a.Y() * b.X();
}

/// The ordering of every map keyed by position. It is tolerant: positions within ZERO of each
/// other on both axes compare equal, so a map merges them into one key.
inline bool operator<(const Vect& a, const Vect& b)
{
    if (std::fabs(a.X() - b.X()) > ZERO)
        return a.X() + ZERO < b.X();
    if (std::fabs(a.Y() - b.Y()) > ZERO)
        return a.Y() + ZERO < b.Y();
    return false;
}
} // namespace tesk
