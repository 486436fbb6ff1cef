// Product structure records: part definitions and product occurrences.
#include <zx/model/ZxProduct.h>

ZxPartDefinition::~ZxPartDefinition() = default;

ZxProductOccurrence::~ZxProductOccurrence() = default;
