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
</context>
</TS>
