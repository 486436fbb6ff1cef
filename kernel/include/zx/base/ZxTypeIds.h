#pragma once

// Integer type ids answered by GetType and tested with IsKindOf. The values of the kernel items,
// tessellations and geometry classes are fixed: hosts and stored data rely on them. Ids of
// kernel classes that no caller tests are taken from a private range starting at 1900000.
enum ZxTypeId : int
{
  ZxTypeId_None = 0,

  // Object root of the kernel family and of this library's parameter, result and computation
  // classes.
  ZxTypeId_MemoryManageableObject = 1000040,

  // Kernel representation items and model entities.
  ZxTypeId_ItemPenetrationVolume = 1000025,    // item class that decides the penetration output
  ZxTypeId_ShellBasedSurfaceModel = 1000028,
  ZxTypeId_PolyBrepModelFromTess = 1000029,    // polybrep model made from a tessellation
  ZxTypeId_SecondaryItem = 1000030,            // second item class of CreateItem
  ZxTypeId_SolidMember = 1000041,
  ZxTypeId_TessellationRecord = 1000042,       // additional data of kind 10400
  ZxTypeId_Point = 1000051,
  ZxTypeId_Curve = 1000052,
  ZxTypeId_CurveExcludedFromDispatch = 1000060,
  ZxTypeId_CartesianTransformation = 1000061,
  ZxTypeId_BrepModel = 1000065,
  ZxTypeId_PolyBrepModel = 1000066,
  ZxTypeId_UnsupportedWireItem = 1000069,
  ZxTypeId_WireTessellatedItem = 1000163,
  ZxTypeId_FeatureParameter = 1000275,
  ZxTypeId_FeatureParameterInt = 1000276,
  ZxTypeId_FeatureParameterDouble = 1000277,
  ZxTypeId_FeatureParameterText = 1000278,
  ZxTypeId_FeatureParameterChoice = 1000279,
  ZxTypeId_EntityWithoutAttributeHeader = 1000901,
  ZxTypeId_ModellerAttributes = 1001002,
  ZxTypeId_ModellerAttributesAlias = 12070,

  // Tessellations, their records and pointers.
  ZxTypeId_TessData = 1000081,
  ZxTypeId_PoolOfPoints = 1000085,
  ZxTypeId_NormalizedPoolOfPoints = 1000086,
  ZxTypeId_StoredTessData = 1000211,
  ZxTypeId_StoredTessDataWithParameters = 1000212,
  ZxTypeId_StoredSolidTessData = 1000215,
  ZxTypeId_StoredRawTessData = 1000217,
  ZxTypeId_CalculatedTessData = 1000218,
  ZxTypeId_WireTessData = 1000219,
  ZxTypeId_PolyLine2dWire = 1000221,
  ZxTypeId_AnyTessDataPointer = 1000222,
  ZxTypeId_Wire2d = 1000225,

  // Curves of the geometry library.
  ZxTypeId_BSplineCurve = 14033,
  ZxTypeId_PositionedCurve = 14300,
  ZxTypeId_Ellipse = 14303,
  ZxTypeId_Circle = 14304,
  ZxTypeId_Line = 14305,
  ZxTypeId_Parabola = 14306,
  ZxTypeId_Hyperbola = 14307,
  ZxTypeId_IntersectionCurve = 14308,
  ZxTypeId_BoundedBoundary = 14310,
  ZxTypeId_CompositeCurve = 14313,
  ZxTypeId_PolyLine = 14316,
  ZxTypeId_Helix = 14317,
  ZxTypeId_ParameterCurve = 14322,
  ZxTypeId_PeriodicParametrization = 14411,

  // Surfaces of the geometry library.
  ZxTypeId_BSplineSurface = 15002,
  ZxTypeId_Plane = 15011,
  ZxTypeId_PositionedSurface = 15031,
  ZxTypeId_RevolutionSurface = 15032,
  ZxTypeId_ConeSurface = 15033,
  ZxTypeId_CylinderSurface = 15034,
  ZxTypeId_TorusSurface = 15035,
  ZxTypeId_SphereSurface = 15036,
  ZxTypeId_OffsetSurface = 15037,
  ZxTypeId_ExtrusionSurface = 15038,
  ZxTypeId_BlendSurface1 = 15039,
  ZxTypeId_BlendSurface2 = 15040,
  ZxTypeId_RuledSurface = 15042,
  ZxTypeId_CylindricalSurface = 15045,
  ZxTypeId_GenericFilletSurface = 15047,
  ZxTypeId_TransformedSurface = 15049,

  // First id of the private range for kernel classes that no caller tests by id.
  ZxTypeId_PrivateBase = 1900000,

  // Private ids of the model's item bases and of the tessellation classes (1900100 - 1900199).
  ZxTypeId_AllBase = 1900100,
  ZxTypeId_Step = 1900101,
  ZxTypeId_RepresentationItem = 1900102,
  ZxTypeId_Transformation3d = 1900103,
  ZxTypeId_PlacementReference = 1900104,
  ZxTypeId_Set = 1900105,
  ZxTypeId_CoordinateSystem = 1900106,
  ZxTypeId_AnyTessData = 1900120,
  ZxTypeId_SolidFaceTessData = 1900121,
  ZxTypeId_ArrayOfTessData = 1900122,
  ZxTypeId_Stripe = 1900123,
  ZxTypeId_ArrayOfStripes = 1900124,
  ZxTypeId_GraphicParameters = 1900125,
  ZxTypeId_StoredArrayOfSolidFaceTessData = 1900126,
  ZxTypeId_CalcArrayOfSolidFaceTessData = 1900127,
  ZxTypeId_PolyBrepData = 1900128,

  // Private ids of the product structure and of the B-rep data (1900200 - 1900219).
  ZxTypeId_ModelFile = 1900200,
  ZxTypeId_ProductOccurrence = 1900201,
  ZxTypeId_PartDefinition = 1900202,
  ZxTypeId_ModelFileTessData = 1900203,
  ZxTypeId_BrepData = 1900204,

  // Private ids of the B-rep topology (1900300 - 1900349).
  ZxTypeId_Shell = 1900300,
  ZxTypeId_Face = 1900301,
  ZxTypeId_Loop = 1900302,
  ZxTypeId_CoEdge = 1900303,
  ZxTypeId_Edge = 1900304,
  ZxTypeId_Vertex = 1900305,
  ZxTypeId_FaceMap = 1900306,
  ZxTypeId_BrepFaceTessData = 1900307,
  ZxTypeId_Body = 1900308,
};

// Kind of additional data that links an item to its tessellation record.
inline constexpr int ZxAdditionalDataKind_Tessellation = 10400;
