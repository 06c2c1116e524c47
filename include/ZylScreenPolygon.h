#ifndef ZYLSCREENPOLYGON_H
#define ZYLSCREENPOLYGON_H

#include "ZylObject.h"

namespace Zyl
{

class TriMesh;

// A flat polygon drawn straight in screen space, over or under the scene (a
// backdrop, a frame, an overlay). It is not part of the scene graph: it
// holds one triangle mesh whose vertices give x and y from 0 to 1 across
// the viewport, origin bottom left, and the renderer's DrawScreenPolygon
// draws that mesh with a fixed projection over the unit square.
class ScreenPolygon : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    ScreenPolygon ();
    virtual ~ScreenPolygon ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    SmartPointer<TriMesh> GetMesh () const;
    void SetMesh (TriMesh* pkMesh);

protected:
    // Records older than the mesh link held the polygon's vertices: a
    // triangle fan is built from them here.
    void LoadPolygonRecord (Stream& rkStream, LinkRecord* pkLink);
    // Attaches the render states such a record named to the built mesh.
    void LinkPolygonStates (Stream& rkStream, LinkRecord* pkLink);

    SmartPointer<TriMesh> m_spkMesh;
};

}

#endif
