#ifndef SCENEITEM_H
#define SCENEITEM_H

#include "ZylCamera.h"
#include "ZylNode.h"
#include "ZylSmartPointer.h"
#include "ZylVector3.h"

namespace Zyl
{

// Something of the game that stands at a place in the world and hangs its
// own nodes into the scene: a fire or a tree. Items are plain game objects
// held by plain pointers; their owners are the fire manager and the
// terrain. They are not copyable, since each one is linked to others.
class SceneItem
{
public:
    virtual ~SceneItem ();

    SceneItem (const SceneItem&) = delete;
    SceneItem& operator= (const SceneItem&) = delete;

    // World space, Z up.
    virtual Vector3* GetPosition () = 0;
    virtual void SetPosition (const Vector3& rkPosition) = 0;

    // Advances the item by dDt seconds.
    virtual void Update (double dDt) = 0;

    // Takes the item's nodes out of the parent.
    virtual void Detach (SmartPointer<Node> spkParent) = 0;
    // The first attachment of a new item.
    virtual void AttachNew (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera) = 0;
    // Puts the item's nodes into the parent again.
    virtual void Attach (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera) = 0;

protected:
    SceneItem () = default;
};

}

#endif
