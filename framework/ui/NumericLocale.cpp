/*
 * Puts number formatting back to the C locale's decimal point.
 */
#include "framework/ui/NumericLocale.h"

#include <clocale>

void AfxResetNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}
