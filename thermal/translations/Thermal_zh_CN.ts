<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="OK">
        <source></source>
        <translation>确定</translation>
    </message>
    <message id="Cancel">
        <source></source>
        <translation>取消</translation>
    </message>
    <message id="Open">
        <source></source>
        <translation>打开</translation>
    </message>
    <message id="Save">
        <source></source>
        <translation>保存</translation>
    </message>
    <message id="FileDialog_FileName">
        <source></source>
        <translation>文件名</translation>
    </message>
    <message id="FileDialog_Filter">
        <source></source>
        <translation>文件类型</translation>
    </message>
    <message id="SelectColor">
        <source></source>
        <translation>选择颜色</translation>
    </message>
    <message id="MoreColors">
        <source></source>
        <translation>更多颜色…</translation>
    </message>
    <message id="ValueRange">
        <source></source>
        <translation>范围：</translation>
    </message>
    <message id="ValueNotNull">
        <source></source>
        <translation>不能为空。</translation>
    </message>
    <message id="ValueMaxBytes">
        <source></source>
        <translation>最多字节数 (UTF-8):</translation>
    </message>
    <message id="ValueTypedBytes">
        <source></source>
        <translation>已输入字节数:</translation>
    </message>
    <message id="ValueDecimals">
        <source></source>
        <translation>最多小数位数:</translation>
    </message>
    <message id="Max">
        <source></source>
        <translation>最高</translation>
    </message>
    <message id="Min">
        <source></source>
        <translation>最低</translation>
    </message>
    <message id="Avg">
        <source></source>
        <translation>平均</translation>
    </message>
    <message id="Status_Failed">
        <source></source>
        <translation>操作失败</translation>
    </message>
    <message id="Status_Unsupported">
        <source></source>
        <translation>不支持</translation>
    </message>
    <message id="Status_NotInitialised">
        <source></source>
        <translation>未初始化</translation>
    </message>
    <message id="Status_OutOfMemory">
        <source></source>
        <translation>内存不足</translation>
    </message>
    <message id="Status_NoSlot">
        <source></source>
        <translation>无空闲位置</translation>
    </message>
    <message id="Status_WrongState">
        <source></source>
        <translation>当前状态不允许</translation>
    </message>
    <message id="Status_BadArgument">
        <source></source>
        <translation>参数无效</translation>
    </message>
    <message id="Status_BadHandle">
        <source></source>
        <translation>句柄无效</translation>
    </message>
    <message id="Status_Mismatch">
        <source></source>
        <translation>不匹配</translation>
    </message>
    <message id="Status_Lost">
        <source></source>
        <translation>连接已断开</translation>
    </message>
    <message id="Status_Restored">
        <source></source>
        <translation>连接已恢复</translation>
    </message>
    <message id="Status_NoReply">
        <source></source>
        <translation>无应答</translation>
    </message>
    <message id="Status_SendFailed">
        <source></source>
        <translation>发送失败</translation>
    </message>
    <message id="Status_ConnectFailed">
        <source></source>
        <translation>无法连接</translation>
    </message>
    <message id="Status_NoSocket">
        <source></source>
        <translation>网络不可用</translation>
    </message>
    <message id="Status_SeekFailed">
        <source></source>
        <translation>文件定位失败</translation>
    </message>
    <message id="Status_BadFrameHeader">
        <source></source>
        <translation>帧头损坏</translation>
    </message>
    <message id="Status_ShortWrite">
        <source></source>
        <translation>写入不完整</translation>
    </message>
    <message id="Status_ShortRead">
        <source></source>
        <translation>读取不完整</translation>
    </message>
    <message id="Status_CannotOpen">
        <source></source>
        <translation>无法打开文件</translation>
    </message>
    <message id="Success">
        <source></source>
        <translation>成功</translation>
    </message>
    <message id="Fail">
        <source></source>
        <translation>失败</translation>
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
        <translation>直方图均衡</translation>
    </message>
    <message id="StrechType_LINEAR">
        <source></source>
        <translation>线性</translation>
    </message>
    <message id="StrechType_PHE2023">
        <source></source>
        <translation>增强直方图</translation>
    </message>
    <message id="StrechType_SmallTarget">
        <source></source>
        <translation>小目标增强</translation>
    </message>
    <message id="ColorTempType_None">
        <source></source>
        <translation>关闭</translation>
    </message>
    <message id="ColorTempType_High">
        <source></source>
        <translation>高于</translation>
    </message>
    <message id="ColorTempType_Low">
        <source></source>
        <translation>低于</translation>
    </message>
    <message id="ColorTempType_Mid">
        <source></source>
        <translation>区间内</translation>
    </message>
    <message id="ColorTempType_ExMid">
        <source></source>
        <translation>区间外</translation>
    </message>
    <message id="TextPos_None">
        <source></source>
        <translation>自动</translation>
    </message>
    <message id="TextPos_TopLeft">
        <source></source>
        <translation>左上</translation>
    </message>
    <message id="TextPos_TopRight">
        <source></source>
        <translation>右上</translation>
    </message>
    <message id="TextPos_BottomLeft">
        <source></source>
        <translation>左下</translation>
    </message>
    <message id="TextPos_BottomRight">
        <source></source>
        <translation>右下</translation>
    </message>
    <message id="MeaTool_Select">
        <source></source>
        <translation>选择</translation>
    </message>
    <message id="MeaTool_Point1x1">
        <source></source>
        <translation>点</translation>
    </message>
    <message id="MeaTool_Point1x1Desc">
        <source></source>
        <translation>点：单个像素</translation>
    </message>
    <message id="MeaTool_Point3x3">
        <source></source>
        <translation>3x3点</translation>
    </message>
    <message id="MeaTool_Point3x3Desc">
        <source></source>
        <translation>点：3x3像素平均</translation>
    </message>
    <message id="MeaTool_PointCross">
        <source></source>
        <translation>十字点</translation>
    </message>
    <message id="MeaTool_PointCrossDesc">
        <source></source>
        <translation>以十字显示的点</translation>
    </message>
    <message id="MeaTool_Line">
        <source></source>
        <translation>线</translation>
    </message>
    <message id="MeaTool_LineDesc">
        <source></source>
        <translation>线：从起点拖到终点</translation>
    </message>
    <message id="MeaTool_Polyline">
        <source></source>
        <translation>折线</translation>
    </message>
    <message id="MeaTool_PolylineDesc">
        <source></source>
        <translation>折线：单击各点，然后右键单击结束</translation>
    </message>
    <message id="MeaTool_Ellipse">
        <source></source>
        <translation>椭圆</translation>
    </message>
    <message id="MeaTool_EllipseDesc">
        <source></source>
        <translation>椭圆：单击外接框左上角，然后右键单击右下角</translation>
    </message>
    <message id="MeaTool_Circle">
        <source></source>
        <translation>圆形</translation>
    </message>
    <message id="MeaTool_CircleDesc">
        <source></source>
        <translation>圆形：单击外接框左上角，然后右键单击确定大小</translation>
    </message>
    <message id="MeaTool_Custom">
        <source></source>
        <translation>自由区域</translation>
    </message>
    <message id="MeaTool_CustomDesc">
        <source></source>
        <translation>自由区域：绘制轮廓</translation>
    </message>
    <message id="MeaTool_Rectangle">
        <source></source>
        <translation>矩形</translation>
    </message>
    <message id="MeaTool_RectangleDesc">
        <source></source>
        <translation>矩形：单击左上角，然后右键单击右下角</translation>
    </message>
    <message id="MeaTool_Square">
        <source></source>
        <translation>正方形</translation>
    </message>
    <message id="MeaTool_SquareDesc">
        <source></source>
        <translation>正方形：单击左上角，然后右键单击确定大小</translation>
    </message>
    <message id="MeaTool_Polygon">
        <source></source>
        <translation>多边形</translation>
    </message>
    <message id="MeaTool_PolygonDesc">
        <source></source>
        <translation>多边形：单击三个或更多顶点，然后右键单击闭合</translation>
    </message>
    <message id="MeaTool_EditPoint">
        <source></source>
        <translation>编辑节点</translation>
    </message>
    <message id="MeaTool_EditPointDesc">
        <source></source>
        <translation>添加或删除节点</translation>
    </message>
    <message id="MeaTool_Hide">
        <source></source>
        <translation>隐藏</translation>
    </message>
    <message id="MeaTool_HideDesc">
        <source></source>
        <translation>显示或隐藏测温对象</translation>
    </message>
    <message id="DrawHint_Point">
        <source></source>
        <translation>右键单击固定点</translation>
    </message>
    <message id="DrawHint_Polyline">
        <source></source>
        <translation>单击两个或更多点，右键单击结束</translation>
    </message>
    <message id="DrawHint_Polygon">
        <source></source>
        <translation>单击三个或更多顶点，右键单击闭合</translation>
    </message>
    <message id="DrawHint_Rect">
        <source></source>
        <translation>在右下角右键单击完成</translation>
    </message>
    <message id="SaveDirNotWritable">
        <source></source>
        <translation>无法写入保存文件夹：%1</translation>
    </message>
    <message id="Apply">
        <source></source>
        <translation>应用</translation>
    </message>
    <message id="Chart">
        <source></source>
        <translation>图表</translation>
    </message>
    <message id="Close">
        <source></source>
        <translation>关闭</translation>
    </message>
    <message id="Config">
        <source></source>
        <translation>设置</translation>
    </message>
    <message id="Delete">
        <source></source>
        <translation>删除</translation>
    </message>
    <message id="DisplayFpsMax">
        <source></source>
        <translation>最大显示帧率</translation>
    </message>
    <message id="FilterIR">
        <source></source>
        <translation>红外滤光片</translation>
    </message>
    <message id="FixEmi">
        <source></source>
        <translation>发射率</translation>
    </message>
    <message id="FixEnable">
        <source></source>
        <translation>独立修正</translation>
    </message>
    <message id="FocusAF">
        <source></source>
        <translation>自动对焦</translation>
    </message>
    <message id="FocusContiFar">
        <source></source>
        <translation>持续远焦</translation>
    </message>
    <message id="FocusContiNear">
        <source></source>
        <translation>持续近焦</translation>
    </message>
    <message id="FocusContiStop">
        <source></source>
        <translation>停止对焦</translation>
    </message>
    <message id="FocusDeltaFar">
        <source></source>
        <translation>远焦步进</translation>
    </message>
    <message id="FocusDeltaNear">
        <source></source>
        <translation>近焦步进</translation>
    </message>
    <message id="FocusMF">
        <source></source>
        <translation>手动对焦</translation>
    </message>
    <message id="FocusXF">
        <source></source>
        <translation>对焦位置</translation>
    </message>
    <message id="Get">
        <source></source>
        <translation>读取</translation>
    </message>
    <message id="IRImage">
        <source></source>
        <translation>图像设置</translation>
    </message>
    <message id="IRImage_CT">
        <source></source>
        <translation>温度着色</translation>
    </message>
    <message id="IRImage_CTColor0">
        <source></source>
        <translation>着色颜色 1</translation>
    </message>
    <message id="IRImage_CTColor1">
        <source></source>
        <translation>着色颜色 2</translation>
    </message>
    <message id="IRImage_CTTemp0">
        <source></source>
        <translation>着色下限</translation>
    </message>
    <message id="IRImage_CTTemp1">
        <source></source>
        <translation>着色上限</translation>
    </message>
    <message id="IRImage_CTType">
        <source></source>
        <translation>着色方式</translation>
    </message>
    <message id="IRImage_DDELevel">
        <source></source>
        <translation>细节增强</translation>
    </message>
    <message id="IRImage_Denoise">
        <source></source>
        <translation>降噪</translation>
    </message>
    <message id="IRImage_Gain">
        <source></source>
        <translation>增益</translation>
    </message>
    <message id="IRImage_MT">
        <source></source>
        <translation>手动范围</translation>
    </message>
    <message id="IRImage_MTEnable">
        <source></source>
        <translation>固定范围</translation>
    </message>
    <message id="IRImage_MTTemp0">
        <source></source>
        <translation>范围下限</translation>
    </message>
    <message id="IRImage_MTTemp1">
        <source></source>
        <translation>范围上限</translation>
    </message>
    <message id="IRImage_SmallTarget_BG">
        <source></source>
        <translation>小目标背景</translation>
    </message>
    <message id="IRImage_StrechType">
        <source></source>
        <translation>对比度拉伸</translation>
    </message>
    <message id="IRImage_Temp2Gray">
        <source></source>
        <translation>温度映射灰度</translation>
    </message>
    <message id="Input">
        <source></source>
        <translation>输入</translation>
    </message>
    <message id="InvalidFile">
        <source></source>
        <translation>文件类型不符</translation>
    </message>
    <message id="InvalidInput">
        <source></source>
        <translation>输入无效：请更正标红的字段</translation>
    </message>
    <message id="Language">
        <source></source>
        <translation>语言</translation>
    </message>
    <message id="MeaColor">
        <source></source>
        <translation>颜色</translation>
    </message>
    <message id="MeaName">
        <source></source>
        <translation>名称</translation>
    </message>
    <message id="More">
        <source></source>
        <translation>更多</translation>
    </message>
    <message id="OpenFile">
        <source></source>
        <translation>打开文件</translation>
    </message>
    <message id="PTZ">
        <source></source>
        <translation>云台</translation>
    </message>
    <message id="Play">
        <source></source>
        <translation>播放</translation>
    </message>
    <message id="Preset">
        <source></source>
        <translation>预置位 </translation>
    </message>
    <message id="Ptz_panHead">
        <source></source>
        <translation>水平×0.01</translation>
    </message>
    <message id="Ptz_tiltHead">
        <source></source>
        <translation>俯仰×0.01</translation>
    </message>
    <message id="RecordBegin">
        <source></source>
        <translation>开始录像</translation>
    </message>
    <message id="RecordEnd">
        <source></source>
        <translation>停止录像</translation>
    </message>
    <message id="Reset">
        <source></source>
        <translation>复位</translation>
    </message>
    <message id="SaveDir">
        <source></source>
        <translation>保存目录</translation>
    </message>
    <message id="SelectFolder">
        <source></source>
        <translation>选择文件夹</translation>
    </message>
    <message id="Set">
        <source></source>
        <translation>设置</translation>
    </message>
    <message id="SetLight">
        <source></source>
        <translation>设置补光</translation>
    </message>
    <message id="Settings">
        <source></source>
        <translation>设置</translation>
    </message>
    <message id="Snap">
        <source></source>
        <translation>抓图</translation>
    </message>
    <message id="Stop">
        <source></source>
        <translation>停止</translation>
    </message>
    <message id="Temp">
        <source></source>
        <translation>温度</translation>
    </message>
    <message id="TextPos">
        <source></source>
        <translation>标签位置</translation>
    </message>
    <message id="TrackHigh">
        <source></source>
        <translation>标记最高温</translation>
    </message>
    <message id="TrackLow">
        <source></source>
        <translation>标记最低温</translation>
    </message>
    <message id="Unit_Celsius">
        <source></source>
        <translation>°C</translation>
    </message>
    <message id="Use3x3">
        <source></source>
        <translation>3x3 平均</translation>
    </message>
    <message id="IRImage_PaletteType">
        <source></source>
        <translation>调色板</translation>
    </message>
    <message id="SaveDirTooLong">
        <source></source>
        <translation>目录路径过长</translation>
    </message>
</context>
</TS>
