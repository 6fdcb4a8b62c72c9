<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="Save">
        <source></source>
        <translation>Save</translation>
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
</context>
</TS>
