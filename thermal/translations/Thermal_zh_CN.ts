<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="Save">
        <source></source>
        <translation>保存</translation>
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
</context>
</TS>
