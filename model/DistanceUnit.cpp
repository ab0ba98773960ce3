/*
 * Converts distances between the cm, mm and dm unit codes and to or from inch, rounds doubles to
 * int, and supplies each unit's display text and inch decimals. Conversion between units goes
 * through whole millimetre lengths, and conversion to inch goes through a per-unit factor. An
 * unknown unit code leaves a value unchanged.
 */
#include "model/DistanceUnit.h"

#include <cmath>
#include <limits>

namespace {

constexpr UINT IDS_UNIT_MM = 950;
constexpr UINT IDS_UNIT_CM = 951;
constexpr UINT IDS_UNIT_DM = 952;
constexpr UINT IDS_UNIT_INCH = 953;

// Length of one unit in mm; 0 for an unknown unit.
int UnitInMm(int unit)
{
    switch (unit) {
    case kUnitCm: return 10;
    case kUnitMm: return 1;
    case kUnitDm: return 100;
    default: return 0;
    }
}

double InchPerUnit(int unit)
{
    switch (unit) {
    case kUnitCm: return kCmPerInch;
    case kUnitMm: return kCmPerInch * 10;
    case kUnitDm: return kCmPerInch / 10;
    default: return 1.0;
    }
}

} // namespace

int RoundToInt(double value)
{
    if (std::isnan(value)) return 0;
    // Clamping compares the rounded double before the cast, since casting an out-of-range double
    // to int is undefined.
    const double rounded = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

double InchFromUnit(double value, int unit) { return value / InchPerUnit(unit); }

double UnitFromInch(double value, int unit) { return value * InchPerUnit(unit); }

double ConvertDistanceUnit(double value, int fromUnit, int toUnit)
{
    // One length always divides the other, so the ratio is whole: 3 dm to cm gives 100 / 10, so 3
    // × 10 = 30.
    const int from = UnitInMm(fromUnit);
    const int to = UnitInMm(toUnit);
    if (from == 0 || to == 0) return value;
    // Whole factors keep results such as 12 cm -> 120 mm exact.
    return from >= to ? value * double(from / to) : value / double(to / from);
}

CString GetUnitText(int unit, bool inch)
{
    UINT id = 0;
    if (inch)
        id = IDS_UNIT_INCH;
    else if (unit == kUnitMm)
        id = IDS_UNIT_MM;
    else if (unit == kUnitCm)
        id = IDS_UNIT_CM;
    else if (unit == kUnitDm)
        id = IDS_UNIT_DM;
    CString text;
    // An unknown unit outside inch mode keeps id 0 and returns the empty text.
    if (id != 0) text.LoadString(id);
    return text;
}

int GetUnitPrecision(int unit)
{
    switch (unit) {
    case kUnitCm: return 2;
    case kUnitMm: return 3;
    case kUnitDm: return 1;
    default: return 0;
    }
}
