#pragma once
// The user interface's own native types, in the QML module "Kesl2.Items" 1.0:
//   FieldOfViewLayer, FieldOfView   the fields of view of a map, drawn together (FieldOfViewLayer.h)
//   MarkerShape                     a small flat marker that batches with its like (MarkerShape.h)
//   ModelValues (singleton)         one role's values over every row of an item model (ModelValues.h)
// keslInitQmlResources() registers them; registering again has no further effect.

void keslRegisterQmlItems();
