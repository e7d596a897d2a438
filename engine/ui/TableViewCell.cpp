/*
 * Creates cells that belong to no row yet (index -1).
 */
#include "engine/ui/TableViewCell.h"

namespace velk {

TableViewCell* TableViewCell::create() { return createWithInit<TableViewCell>(); }

}  // namespace velk
