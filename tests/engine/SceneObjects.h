#ifndef SCENEOBJECTS_H
#define SCENEOBJECTS_H

// The objects of a scene that random steps build, for the random scenes of
// the stream tests: each object the steps made, kept until the scene ends,
// and those of each kind that later steps choose from.
#include "ZylBumpMap.h"
#include "ZylController.h"
#include "ZylConvexRegion.h"
#include "ZylGeometry.h"
#include "ZylNode.h"
#include <vector>

class SceneObjects
{
public:
    SceneObjects () = default;

    // The counted links that may hold each other go first.
    ~SceneObjects ()
    {
        for (Zyl::Object* pkObject : m_kAll)
            LetGoOfLinks(pkObject);
    }

    SceneObjects (const SceneObjects&) = delete;
    SceneObjects& operator= (const SceneObjects&) = delete;

protected:
    template <class T>
    T* Keep (T* pkObject)
    {
        m_kAll.push_back(pkObject);
        if (Zyl::Spatial* pkSpatial = Zyl::DynamicCast<Zyl::Spatial>(pkObject))
            m_kSpatials.push_back(pkSpatial);
        if (Zyl::Node* pkNode = Zyl::DynamicCast<Zyl::Node>(pkObject))
            m_kNodes.push_back(pkNode);
        if (Zyl::Geometry* pkGeometry = Zyl::DynamicCast<Zyl::Geometry>(pkObject))
            m_kGeometry.push_back(pkGeometry);
        if (Zyl::Controller* pkController = Zyl::DynamicCast<Zyl::Controller>(pkObject))
            m_kControllers.push_back(pkController);
        if (Zyl::ConvexRegion* pkRegion = Zyl::DynamicCast<Zyl::ConvexRegion>(pkObject))
            m_kRegions.push_back(pkRegion);
        if (Zyl::BumpMap* pkBump = Zyl::DynamicCast<Zyl::BumpMap>(pkObject))
            m_kBumpMaps.push_back(pkBump);
        return pkObject;
    }

    std::vector<Zyl::SmartPointer<Zyl::Object>> m_kAll;
    std::vector<Zyl::Spatial*> m_kSpatials;
    std::vector<Zyl::Node*> m_kNodes;
    std::vector<Zyl::Geometry*> m_kGeometry;
    std::vector<Zyl::Controller*> m_kControllers;
    std::vector<Zyl::ConvexRegion*> m_kRegions;
    std::vector<Zyl::BumpMap*> m_kBumpMaps;

private:
    static void LetGoOfLinks (Zyl::Object* pkObject)
    {
        if (Zyl::Controller* pkController = Zyl::DynamicCast<Zyl::Controller>(pkObject))
        {
            pkController->SetNext(nullptr);
            pkController->SetObject(nullptr);
        }
        if (Zyl::BumpMap* pkBump = Zyl::DynamicCast<Zyl::BumpMap>(pkObject))
            pkBump->SetExtraObject(nullptr);
        if (Zyl::Node* pkNode = Zyl::DynamicCast<Zyl::Node>(pkObject))
        {
            for (int i = 0; i < pkNode->GetQuantity(); i++)
                pkNode->RemoveChildAt(i);
        }
    }
};

#endif
