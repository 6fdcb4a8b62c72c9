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
        <translation>折线：单击各点，双击结束</translation>
    </message>
    <message id="MeaTool_Ellipse">
        <source></source>
        <translation>椭圆</translation>
    </message>
    <message id="MeaTool_EllipseDesc">
        <source></source>
        <translation>椭圆：拖动外接矩形</translation>
    </message>
    <message id="MeaTool_Circle">
        <source></source>
        <translation>圆形</translation>
    </message>
    <message id="MeaTool_CircleDesc">
        <source></source>
        <translation>圆形：拖动绘制圆形</translation>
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
        <translation>矩形：对角拖动</translation>
    </message>
    <message id="MeaTool_Square">
        <source></source>
        <translation>正方形</translation>
    </message>
    <message id="MeaTool_SquareDesc">
        <source></source>
        <translation>正方形：从一角拖动</translation>
    </message>
    <message id="MeaTool_Polygon">
        <source></source>
        <translation>多边形</translation>
    </message>
    <message id="MeaTool_PolygonDesc">
        <source></source>
        <translation>多边形：单击各顶点，双击闭合</translation>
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
</context>
</TS>
