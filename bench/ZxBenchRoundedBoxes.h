#pragma once
// A row of unit boxes with every edge rounded by 0.1 (26 faces each), two units apart along x, as
// one compound: the exact parts of the report benchmarks, each made once per size.
#include <map>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

inline TopoDS_Shape ZxBenchRoundedBoxRow(int boxes)
{
  TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape();
  BRepFilletAPI_MakeFillet fillet(box);
  for (TopExp_Explorer e(box, TopAbs_EDGE); e.More(); e.Next())
    fillet.Add(0.1, TopoDS::Edge(e.Current()));
  const TopoDS_Shape rounded = fillet.Shape();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int i = 0; i < boxes; ++i)
  {
    gp_Trsf move;
    move.SetTranslation(gp_Vec(2.0 * i, 0.0, 0.0));
    builder.Add(compound, BRepBuilderAPI_Transform(rounded, move, true).Shape());
  }
  return compound;
}

// The part of boxes boxes made by make, made at the first call and kept (references stay valid).
template <class Part>
const Part& ZxBenchPartOf(int boxes, Part (*make)(int))
{
  static std::map<int, Part> parts;
  auto found = parts.find(boxes);
  if (found == parts.end())
    found = parts.emplace(boxes, make(boxes)).first;
  return found->second;
}
