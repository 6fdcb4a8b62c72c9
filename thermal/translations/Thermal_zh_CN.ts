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
</context>
</TS>
