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
        <translation>Polyline: click the points, then right-click to end</translation>
    </message>
    <message id="MeaTool_Ellipse">
        <source></source>
        <translation>Ellipse</translation>
    </message>
    <message id="MeaTool_EllipseDesc">
        <source></source>
        <translation>Ellipse: click the top-left corner of its box, then right-click the bottom-right one</translation>
    </message>
    <message id="MeaTool_Circle">
        <source></source>
        <translation>Circle</translation>
    </message>
    <message id="MeaTool_CircleDesc">
        <source></source>
        <translation>Circle: click the top-left corner of its box, then right-click to set the size</translation>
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
        <translation>Rectangle: click the top-left corner, then right-click the bottom-right one</translation>
    </message>
    <message id="MeaTool_Square">
        <source></source>
        <translation>Square</translation>
    </message>
    <message id="MeaTool_SquareDesc">
        <source></source>
        <translation>Square: click the top-left corner, then right-click to set the size</translation>
    </message>
    <message id="MeaTool_Polygon">
        <source></source>
        <translation>Polygon</translation>
    </message>
    <message id="MeaTool_PolygonDesc">
        <source></source>
        <translation>Polygon: click three or more corners, then right-click to close</translation>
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
    <message id="DrawHint_Point">
        <source></source>
        <translation>Right-click to fix the spot</translation>
    </message>
    <message id="DrawHint_Polyline">
        <source></source>
        <translation>Click two or more points, right-click to end</translation>
    </message>
    <message id="DrawHint_Polygon">
        <source></source>
        <translation>Click three or more corners, right-click to close</translation>
    </message>
    <message id="DrawHint_Rect">
        <source></source>
        <translation>Right-click at the bottom-right corner to finish</translation>
    </message>
    <message id="SaveDirNotWritable">
        <source></source>
        <translation>The save folder cannot be written: %1</translation>
    </message>
    <message id="Apply">
        <source></source>
        <translation>Apply</translation>
    </message>
    <message id="Chart">
        <source></source>
        <translation>Chart</translation>
    </message>
    <message id="Close">
        <source></source>
        <translation>Close</translation>
    </message>
    <message id="Config">
        <source></source>
        <translation>Settings</translation>
    </message>
    <message id="Delete">
        <source></source>
        <translation>Delete</translation>
    </message>
    <message id="DisplayFpsMax">
        <source></source>
        <translation>Max display FPS</translation>
    </message>
    <message id="FilterIR">
        <source></source>
        <translation>IR filter</translation>
    </message>
    <message id="FixEmi">
        <source></source>
        <translation>Emissivity</translation>
    </message>
    <message id="FixEnable">
        <source></source>
        <translation>Own emis.</translation>
    </message>
    <message id="FocusAF">
        <source></source>
        <translation>Auto focus</translation>
    </message>
    <message id="FocusContiFar">
        <source></source>
        <translation>Focus far (hold)</translation>
    </message>
    <message id="FocusContiNear">
        <source></source>
        <translation>Focus near (hold)</translation>
    </message>
    <message id="FocusContiStop">
        <source></source>
        <translation>Stop focusing</translation>
    </message>
    <message id="FocusDeltaFar">
        <source></source>
        <translation>Focus far step</translation>
    </message>
    <message id="FocusDeltaNear">
        <source></source>
        <translation>Focus near step</translation>
    </message>
    <message id="FocusMF">
        <source></source>
        <translation>Manual focus</translation>
    </message>
    <message id="FocusXF">
        <source></source>
        <translation>Focus position</translation>
    </message>
    <message id="Get">
        <source></source>
        <translation>Get</translation>
    </message>
    <message id="IRImage">
        <source></source>
        <translation>Image settings</translation>
    </message>
    <message id="IRImage_CT">
        <source></source>
        <translation>Colour band</translation>
    </message>
    <message id="IRImage_CTColor0">
        <source></source>
        <translation>Colour 1</translation>
    </message>
    <message id="IRImage_CTColor1">
        <source></source>
        <translation>Colour 2</translation>
    </message>
    <message id="IRImage_CTTemp0">
        <source></source>
        <translation>Band low</translation>
    </message>
    <message id="IRImage_CTTemp1">
        <source></source>
        <translation>Band high</translation>
    </message>
    <message id="IRImage_CTType">
        <source></source>
        <translation>Band mode</translation>
    </message>
    <message id="IRImage_DDELevel">
        <source></source>
        <translation>Detail</translation>
    </message>
    <message id="IRImage_Denoise">
        <source></source>
        <translation>Noise filter</translation>
    </message>
    <message id="IRImage_Gain">
        <source></source>
        <translation>Gain</translation>
    </message>
    <message id="IRImage_MT">
        <source></source>
        <translation>Manual range</translation>
    </message>
    <message id="IRImage_MTEnable">
        <source></source>
        <translation>Fixed range</translation>
    </message>
    <message id="IRImage_MTTemp0">
        <source></source>
        <translation>Range low</translation>
    </message>
    <message id="IRImage_MTTemp1">
        <source></source>
        <translation>Range high</translation>
    </message>
    <message id="IRImage_SmallTarget_BG">
        <source></source>
        <translation>BG level</translation>
    </message>
    <message id="IRImage_StrechType">
        <source></source>
        <translation>Stretch</translation>
    </message>
    <message id="IRImage_Temp2Gray">
        <source></source>
        <translation>Grey map</translation>
    </message>
    <message id="Input">
        <source></source>
        <translation>Input</translation>
    </message>
    <message id="InvalidFile">
        <source></source>
        <translation>Wrong file type</translation>
    </message>
    <message id="InvalidInput">
        <source></source>
        <translation>Invalid input: correct the marked fields</translation>
    </message>
    <message id="Language">
        <source></source>
        <translation>Language</translation>
    </message>
    <message id="MeaColor">
        <source></source>
        <translation>Colour</translation>
    </message>
    <message id="MeaName">
        <source></source>
        <translation>Name</translation>
    </message>
    <message id="More">
        <source></source>
        <translation>More</translation>
    </message>
    <message id="OpenFile">
        <source></source>
        <translation>Open file</translation>
    </message>
    <message id="PTZ">
        <source></source>
        <translation>Pan-tilt</translation>
    </message>
    <message id="Play">
        <source></source>
        <translation>Play</translation>
    </message>
    <message id="Preset">
        <source></source>
        <translation>Preset </translation>
    </message>
    <message id="Ptz_panHead">
        <source></source>
        <translation>Pan×0.01</translation>
    </message>
    <message id="Ptz_tiltHead">
        <source></source>
        <translation>Tilt×0.01</translation>
    </message>
    <message id="RecordBegin">
        <source></source>
        <translation>Start recording</translation>
    </message>
    <message id="RecordEnd">
        <source></source>
        <translation>Stop recording</translation>
    </message>
    <message id="Reset">
        <source></source>
        <translation>Reset</translation>
    </message>
    <message id="SaveDir">
        <source></source>
        <translation>Save folder</translation>
    </message>
    <message id="SelectFolder">
        <source></source>
        <translation>Choose folder</translation>
    </message>
    <message id="Set">
        <source></source>
        <translation>Set</translation>
    </message>
    <message id="SetLight">
        <source></source>
        <translation>Set light</translation>
    </message>
    <message id="Settings">
        <source></source>
        <translation>Settings</translation>
    </message>
    <message id="Snap">
        <source></source>
        <translation>Snapshot</translation>
    </message>
    <message id="Stop">
        <source></source>
        <translation>Stop</translation>
    </message>
    <message id="Temp">
        <source></source>
        <translation>Temp.</translation>
    </message>
    <message id="TextPos">
        <source></source>
        <translation>Label</translation>
    </message>
    <message id="TrackHigh">
        <source></source>
        <translation>Track max</translation>
    </message>
    <message id="TrackLow">
        <source></source>
        <translation>Track min</translation>
    </message>
    <message id="Unit_Celsius">
        <source></source>
        <translation>°C</translation>
    </message>
    <message id="Use3x3">
        <source></source>
        <translation>3x3 mean</translation>
    </message>
    <message id="IRImage_PaletteType">
        <source></source>
        <translation>Palette</translation>
    </message>
    <message id="SaveDirTooLong">
        <source></source>
        <translation>Folder path is too long</translation>
    </message>
</context>
</TS>
