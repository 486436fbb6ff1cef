// Faces of the hidden-line map from surface tessellations: triangles, and edges from the loop
// wires (shared between the faces that meet at an edge) or from the triangles' boundary.
#include <zx/tess/ZxTessIterators.h>
#include <zx/tess/ZxWireTessData.h>

#include "hlr/ZxHLRMap.h"

int MakeEdgesFromPairs(const ZxHLRPairArray& pairs, ZxTArray<ZxHLREdge*>& edges)
{
  edges.SetSize(0);
  // No pairs is a success with an empty result: a closed set of triangles, where two triangles
  // share each side, has no boundary.
  if (pairs.GetCount() == 0)
    return 0;
  ZxSArray<ZxHLRChain> chains;
  ChainPairs(pairs, chains);
  edges.SetCapacity(chains.GetCount());
  for (const ZxHLRChain& chain : chains)
  {
    ZxHLREdge* edge = nullptr;
    const int status = ZxHLREdge::CreateFromChain(chain, edge);
    if (status != 0)
    {
      // The edges made so far have no face yet, so no face's destructor would ever delete them; it
      // has to happen here.
      for (ZxHLREdge* made : edges)
        delete made;
      edges.SetSize(0);
      return status;
    }
    edges.Add(edge);
  }
  return 0;
}

int MakeBoundaryEdges(const ZxTStructArray<ZxHLRTriangle>& triangles, ZxTArray<ZxHLREdge*>& edges)
{
  // Two triangles (0, 1, 2) and (0, 2, 3) give six sides. Side 0-2 is used by both and drops out;
  // the other four remain and are chained into the outline of the quad.
  ZxHLRPairArray pairs;
  pairs.SetCapacity(3 * triangles.GetCount());
  for (const ZxHLRTriangle& t : triangles)
    AppendTriangleSides(std::uint32_t(t.p[0]), std::uint32_t(t.p[1]), std::uint32_t(t.p[2]), pairs);
  SortPairs(pairs);
  KeepSingleEdges(pairs);
  return MakeEdgesFromPairs(pairs, edges);
}

const ZxAnySolidFaceTessData* ZxHLRFace::GetSourceRecord() const
{
  const ZxAnyTessData* tessellation = GetSourceTess();
  return tessellation != nullptr ? tessellation->GetSolidFaceTessData(int(m_faceIndex)) : nullptr;
}

// Triangles are appended without clearing the list, so this runs once per face: a second pass
// would make every side occur at least twice and leave no boundary.
int ZxHLRFace::CollectTriangles()
{
  const ZxAnyTessData* tessellation = GetSourceTess();
  const ZxAnySolidFaceTessData* record = GetSourceRecord();
  if (record == nullptr)
    return -1;
  ZxAnyIteratorTriangle iterator(record, tessellation);
  std::uint32_t corners[3];
  while (iterator.NextTriangleIndices(corners) == 0)
  {
    ZxHLRTriangle triangle;
    for (int k = 0; k < 3; ++k)
      triangle.p[k] = int(corners[k]);
    m_triangles.Add(triangle);
  }
  m_flags |= 1u;
  return 0;
}

int ZxHLRFace::BuildEdgesFromTriangles()
{
  ZxTArray<ZxHLREdge*> edges;
  const int status = MakeBoundaryEdges(m_triangles, edges);
  if (status != 0)
    return status;
  m_boundary = edges;
  // The edges come without faces. Each must name this face, because RemoveFace ignores a face the
  // edge does not have and the destructor could then not delete it.
  for (ZxHLREdge* edge : m_boundary)
    edge->SetFirstFace(this);
  return 0;
}

// Only the run is stored; the point offsets are resolved later through the face's source, so the
// edge needs a face to be readable.
int ZxHLRFace::CreateEdge(std::uint32_t start, std::uint32_t count, ZxHLREdge*& out)
{
  out = new ZxHLREdgeNI(this, start, count);
  return 0;
}

int ZxHLRFace::Build(ZxMapPtrToPtr& edgeMap)
{
  const ZxAnyTessData* tessellation = GetSourceTess();
  const ZxAnySolidFaceTessData* record = GetSourceRecord();
  if (record == nullptr)
    return -1;
  if (tessellation->HasNoWireEdges(record))
  {
    // Edges made from triangles bypass edgeMap, so they are not shared with neighbouring faces.
    const int status = CollectTriangles();
    if (status != 0)
      return status;
    return BuildEdgesFromTriangles();
  }
  ZxAnyIterator iterator(record, tessellation);
  // The identifier is read one step ahead: GetEdgeId before Next belongs to the item that Next
  // then delivers. Hence next is fetched before the item is used and moved into id at the end of
  // the loop.
  int id = iterator.GetEdgeId();
  ZxWireItem item;
  while (iterator.Next(item) == 0)
  {
    const int next = iterator.GetEdgeId();
    void* found = nullptr;
    // Identifiers are keys of the edge map as pointer-sized values (id + 1, so that 0 is none).
    void* key = reinterpret_cast<void*>(std::uintptr_t(std::uint32_t(id)) + 1);
    ZxHLREdge* shared = nullptr;
    if (id != -1 && edgeMap.Lookup(key, found))
      shared = static_cast<ZxHLREdge*>(found);
    // An edge takes two faces at most. A third face with the same identifier goes to the other
    // branch, makes its own edge and replaces the map entry, so a fourth would pair with the
    // third.
    if (shared != nullptr && shared->GetSecondFace() == nullptr)
    {
      // A face that meets its own edge again adds nothing, so the edge stays listed once.
      if (shared->GetFirstFace() != this)
      {
        shared->SetSecondFace(this);
        m_boundary.Add(shared);
      }
    }
    else if (item.count > 1)
    {
      ZxHLREdge* edge = nullptr;
      if (CreateEdge(item.start, item.count, edge) != 0 || edge == nullptr)
        return -1;
      m_boundary.Add(edge);
      if (id != -1)
        edgeMap[key] = edge;
    }
    id = next;
  }
  return 0;
}

int ZxHLRMap::CreateFace(ZxHLRSource* source, int face, ZxHLRFace*& out)
{
  out = nullptr;
  if (face < 0)
    return -1;
  auto* made = new ZxHLRFace(source, std::uint32_t(face));
  const int status = made->Build(m_edgeMap);
  if (status != 0)
  {
    // The destructor detaches the edges collected so far and deletes those left without a face.
    // The edge map may still point at them, so the caller must empty it after a failure.
    delete made;
    return status;
  }
  out = made;
  return 0;
}

int ZxHLRMap::CreateRawFaces(ZxHLRSource* source, ZxTArray<ZxHLRFace*>& faces)
{
  faces.SetSize(0);
  const ZxAnyTessData* tessellation = source != nullptr ? source->tessellation.Get() : nullptr;
  if (tessellation == nullptr)
    return -1;
  const ZxAnySolidFaceTessData* record = tessellation->GetSolidFaceTessData(0);
  if (record == nullptr)
    return -1;
  const std::uint32_t count = tessellation->GetFaceCount();
  faces.SetSize(count);
  // The slots must be null before anything can fail, since fail deletes every one of them.
  for (ZxHLRFace*& f : faces)
    f = nullptr;
  auto fail = [&faces](int status) {
    for (ZxHLRFace* f : faces)
      delete f;
    faces.SetSize(0);
    return status;
  };
  ZxAnyIteratorTriangle iterator(record, tessellation);
  std::uint32_t corners[3];
  ZxHLRFace* current = nullptr;
  std::uint32_t currentIndex = 0;
  while (iterator.NextTriangleIndices(corners) == 0)
  {
    const std::uint32_t index = iterator.GetFaceIndex();
    // With three faces and triangles of faces 0, 0, 2, 0, slot 0 gets three triangles, slot 2 gets
    // one and slot 1 stays null.
    if (current == nullptr || index != currentIndex)
    {
      if (index >= count)
        return fail(-1);
      // A face whose triangles come back after other faces' grows on.
      if (faces[int(index)] == nullptr)
      {
        faces[int(index)] = new ZxHLRFace(source, index);
        faces[int(index)]->SetTrianglesCollected();
      }
      current = faces[int(index)];
      currentIndex = index;
    }
    ZxHLRTriangle triangle;
    for (int k = 0; k < 3; ++k)
      triangle.p[k] = int(corners[k]);
    current->GetTrianglesForWriting().Add(triangle);
  }
  // Edges wait until all triangles are in; a side that looks single halfway may still meet its
  // neighbour.
  for (ZxHLRFace* f : faces)
  {
    if (f == nullptr)
      continue;
    const int status = f->BuildEdgesFromTriangles();
    if (status != 0)
      return fail(status);
  }
  return 0;
}
