#include "OptionLists.h"

#include <QtGlobal>

#include <iterator>

namespace options {

namespace {

// Constant-initialised, so the programs' own static tables may refer to them.
constexpr NameValue kLanguages[] = {{QT_TRID_NOOP("zh_CN"), 0}, {QT_TRID_NOOP("en_US"), 1}};

constexpr NameValue kStrech[] = {{QT_TRID_NOOP("StrechType_PHE"), 1},
                                 {QT_TRID_NOOP("StrechType_LINEAR"), 2},
                                 {QT_TRID_NOOP("StrechType_PHE2023"), 3},
                                 {QT_TRID_NOOP("StrechType_SmallTarget"), 4}};

constexpr NameValue kColorTemp[] = {{QT_TRID_NOOP("ColorTempType_None"), 0},
                                    {QT_TRID_NOOP("ColorTempType_High"), 1},
                                    {QT_TRID_NOOP("ColorTempType_Low"), 2},
                                    {QT_TRID_NOOP("ColorTempType_Mid"), 3},
                                    {QT_TRID_NOOP("ColorTempType_ExMid"), 4}};

constexpr NameValue kTextPos[] = {{QT_TRID_NOOP("TextPos_None"), 0},
                                  {QT_TRID_NOOP("TextPos_TopLeft"), 1},
                                  {QT_TRID_NOOP("TextPos_TopRight"), 2},
                                  {QT_TRID_NOOP("TextPos_BottomLeft"), 3},
                                  {QT_TRID_NOOP("TextPos_BottomRight"), 4}};

constexpr MeaTool kMeaTools[] = {
    {QT_TRID_NOOP("MeaTool_Select"), QT_TRID_NOOP("MeaTool_Select"), "cursor-default"},
    {QT_TRID_NOOP("MeaTool_Point1x1"), QT_TRID_NOOP("MeaTool_Point1x1Desc"), "point1x1"},
    {QT_TRID_NOOP("MeaTool_Point3x3"), QT_TRID_NOOP("MeaTool_Point3x3Desc"), "point3x3"},
    {QT_TRID_NOOP("MeaTool_PointCross"), QT_TRID_NOOP("MeaTool_PointCrossDesc"), "pointcross"},
    {QT_TRID_NOOP("MeaTool_Line"), QT_TRID_NOOP("MeaTool_LineDesc"), "slash-forward"},
    {QT_TRID_NOOP("MeaTool_Polyline"), QT_TRID_NOOP("MeaTool_PolylineDesc"), "chart-line-variant"},
    {QT_TRID_NOOP("MeaTool_Ellipse"), QT_TRID_NOOP("MeaTool_EllipseDesc"), "ellipse-outline"},
    {QT_TRID_NOOP("MeaTool_Circle"), QT_TRID_NOOP("MeaTool_CircleDesc"), "circle"},
    {QT_TRID_NOOP("MeaTool_Custom"), QT_TRID_NOOP("MeaTool_CustomDesc"), "octagram-outline"},
    {QT_TRID_NOOP("MeaTool_Rectangle"), QT_TRID_NOOP("MeaTool_RectangleDesc"), "rectangle-outline"},
    {QT_TRID_NOOP("MeaTool_Square"), QT_TRID_NOOP("MeaTool_SquareDesc"), "square-outline"},
    {QT_TRID_NOOP("MeaTool_Polygon"), QT_TRID_NOOP("MeaTool_PolygonDesc"), "hexagon-outline"},
    {QT_TRID_NOOP("MeaTool_EditPoint"), QT_TRID_NOOP("MeaTool_EditPointDesc"), "point-add-remove"},
    {QT_TRID_NOOP("MeaTool_Hide"), QT_TRID_NOOP("MeaTool_HideDesc"), "eye"},
};
static_assert(std::size(kMeaTools) == 14);

}  // namespace

std::span<const NameValue> languageList() {
  return kLanguages;
}
std::span<const NameValue> strechList() {
  return kStrech;
}
std::span<const NameValue> colorTempList() {
  return kColorTemp;
}
std::span<const NameValue> textPosList() {
  return kTextPos;
}
std::span<const MeaTool> meaToolList() {
  return kMeaTools;
}

}  // namespace options
