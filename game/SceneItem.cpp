/*
 * Gives the abstract SceneItem interface its virtual destructor out of line, so deleting a fire or
 * a tree through a SceneItem pointer runs the derived destructor.
 */
#include "SceneItem.h"

namespace Zyl
{

SceneItem::~SceneItem () = default;

}
