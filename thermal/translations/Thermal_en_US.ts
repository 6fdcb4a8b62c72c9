<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="OK">
        <source></source>
        <translation>OK</translation>
    </message>
    <message id="Cancel">
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="Open">
        <source></source>
        <translation>Open</translation>
    </message>
    <message id="Save">
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="FileDialog_FileName">
        <source></source>
        <translation>File name</translation>
    </message>
    <message id="FileDialog_Filter">
        <source></source>
        <translation>Filter</translation>
    </message>
    <message id="SelectColor">
        <source></source>
        <translation>Select color</translation>
    </message>
    <message id="MoreColors">
        <source></source>
        <translation>More colors…</translation>
    </message>
    <message id="ValueRange">
        <source></source>
        <translation>Range:</translation>
    </message>
    <message id="ValueNotNull">
        <source></source>
        <translation>Must not be empty.</translation>
    </message>
    <message id="ValueMaxBytes">
        <source></source>
        <translation>Most bytes (UTF-8):</translation>
    </message>
    <message id="ValueTypedBytes">
        <source></source>
        <translation>Bytes typed:</translation>
    </message>
    <message id="ValueDecimals">
        <source></source>
        <translation>Most decimals:</translation>
    </message>
    <message id="Max">
        <source></source>
        <translation>Max</translation>
    </message>
    <message id="Min">
        <source></source>
        <translation>Min</translation>
    </message>
    <message id="Avg">
        <source></source>
        <translation>Avg</translation>
    </message>
    <message id="Status_Failed">
        <source></source>
        <translation>failed</translation>
    </message>
    <message id="Status_Unsupported">
        <source></source>
        <translation>not supported</translation>
    </message>
    <message id="Status_NotInitialised">
        <source></source>
        <translation>not ready</translation>
    </message>
    <message id="Status_OutOfMemory">
        <source></source>
        <translation>out of memory</translation>
    </message>
    <message id="Status_NoSlot">
        <source></source>
        <translation>no free slot</translation>
    </message>
    <message id="Status_WrongState">
        <source></source>
        <translation>not possible now</translation>
    </message>
    <message id="Status_BadArgument">
        <source></source>
        <translation>invalid value</translation>
    </message>
    <message id="Status_BadHandle">
        <source></source>
        <translation>not open</translation>
    </message>
    <message id="Status_Mismatch">
        <source></source>
        <translation>does not match</translation>
    </message>
    <message id="Status_Lost">
        <source></source>
        <translation>connection lost</translation>
    </message>
    <message id="Status_Restored">
        <source></source>
        <translation>connection restored</translation>
    </message>
    <message id="Status_NoReply">
        <source></source>
        <translation>no reply</translation>
    </message>
    <message id="Status_SendFailed">
        <source></source>
        <translation>sending failed</translation>
    </message>
    <message id="Status_ConnectFailed">
        <source></source>
        <translation>cannot connect</translation>
    </message>
    <message id="Status_NoSocket">
        <source></source>
        <translation>network unavailable</translation>
    </message>
    <message id="Status_SeekFailed">
        <source></source>
        <translation>cannot seek in the file</translation>
    </message>
    <message id="Status_BadFrameHeader">
        <source></source>
        <translation>damaged frame header</translation>
    </message>
    <message id="Status_ShortWrite">
        <source></source>
        <translation>cannot write the file</translation>
    </message>
    <message id="Status_ShortRead">
        <source></source>
        <translation>file too short</translation>
    </message>
    <message id="Status_CannotOpen">
        <source></source>
        <translation>cannot open the file</translation>
    </message>
    <message id="Success">
        <source></source>
        <translation>Success</translation>
    </message>
    <message id="Fail">
        <source></source>
        <translation>Fail</translation>
    </message>
    <message id="zh_CN">
        <source></source>
        <translation>简体中文</translation>
    </message>
    <message id="en_US">
        <source></source>
        <translation>English</translation>
    </message>
    <message id="StrechType_PHE">
        <source></source>
        <translation>Histogram</translation>
    </message>
    <message id="StrechType_LINEAR">
        <source></source>
        <translation>Linear</translation>
    </message>
    <message id="StrechType_PHE2023">
        <source></source>
        <translation>Histogram+</translation>
    </message>
    <message id="StrechType_SmallTarget">
        <source></source>
        <translation>Small targets</translation>
    </message>
    <message id="ColorTempType_None">
        <source></source>
        <translation>Off</translation>
    </message>
    <message id="ColorTempType_High">
        <source></source>
        <translation>Above</translation>
    </message>
    <message id="ColorTempType_Low">
        <source></source>
        <translation>Below</translation>
    </message>
    <message id="ColorTempType_Mid">
        <source></source>
        <translation>Between</translation>
    </message>
    <message id="ColorTempType_ExMid">
        <source></source>
        <translation>Outside</translation>
    </message>
    <message id="TextPos_None">
        <source></source>
        <translation>Automatic</translation>
    </message>
    <message id="TextPos_TopLeft">
        <source></source>
        <translation>Top left</translation>
    </message>
    <message id="TextPos_TopRight">
        <source></source>
        <translation>Top right</translation>
    </message>
    <message id="TextPos_BottomLeft">
        <source></source>
        <translation>Bottom left</translation>
    </message>
    <message id="TextPos_BottomRight">
        <source></source>
        <translation>Bottom right</translation>
    </message>
    <message id="MeaTool_Select">
        <source></source>
        <translation>Select</translation>
    </message>
    <message id="MeaTool_Point1x1">
        <source></source>
        <translation>Spot</translation>
    </message>
    <message id="MeaTool_Point1x1Desc">
        <source></source>
        <translation>Spot: one pixel</translation>
    </message>
    <message id="MeaTool_Point3x3">
        <source></source>
        <translation>Spot 3x3</translation>
    </message>
    <message id="MeaTool_Point3x3Desc">
        <source></source>
        <translation>Spot: mean of 3x3 pixels</translation>
    </message>
    <message id="MeaTool_PointCross">
        <source></source>
        <translation>Cross spot</translation>
    </message>
    <message id="MeaTool_PointCrossDesc">
        <source></source>
        <translation>Spot shown as a cross</translation>
    </message>
    <message id="MeaTool_Line">
        <source></source>
        <translation>Line</translation>
    </message>
    <message id="MeaTool_LineDesc">
        <source></source>
        <translation>Line: drag from start to end</translation>
    </message>
    <message id="MeaTool_Polyline">
        <source></source>
        <translation>Polyline</translation>
    </message>
    <message id="MeaTool_PolylineDesc">
        <source></source>
        <translation>Polyline: click the points, double-click to end</translation>
    </message>
    <message id="MeaTool_Ellipse">
        <source></source>
        <translation>Ellipse</translation>
    </message>
    <message id="MeaTool_EllipseDesc">
        <source></source>
        <translation>Ellipse: drag its bounding box</translation>
    </message>
    <message id="MeaTool_Circle">
        <source></source>
        <translation>Circle</translation>
    </message>
    <message id="MeaTool_CircleDesc">
        <source></source>
        <translation>Circle: drag to draw a circle</translation>
    </message>
    <message id="MeaTool_Custom">
        <source></source>
        <translation>Freehand</translation>
    </message>
    <message id="MeaTool_CustomDesc">
        <source></source>
        <translation>Freehand area: draw its outline</translation>
    </message>
    <message id="MeaTool_Rectangle">
        <source></source>
        <translation>Rectangle</translation>
    </message>
    <message id="MeaTool_RectangleDesc">
        <source></source>
        <translation>Rectangle: drag corner to corner</translation>
    </message>
    <message id="MeaTool_Square">
        <source></source>
        <translation>Square</translation>
    </message>
    <message id="MeaTool_SquareDesc">
        <source></source>
        <translation>Square: drag from a corner</translation>
    </message>
    <message id="MeaTool_Polygon">
        <source></source>
        <translation>Polygon</translation>
    </message>
    <message id="MeaTool_PolygonDesc">
        <source></source>
        <translation>Polygon: click the corners, double-click to close</translation>
    </message>
    <message id="MeaTool_EditPoint">
        <source></source>
        <translation>Edit points</translation>
    </message>
    <message id="MeaTool_EditPointDesc">
        <source></source>
        <translation>Add or remove corner points</translation>
    </message>
    <message id="MeaTool_Hide">
        <source></source>
        <translation>Hide</translation>
    </message>
    <message id="MeaTool_HideDesc">
        <source></source>
        <translation>Show or hide the measurements</translation>
    </message>
</context>
</TS>
