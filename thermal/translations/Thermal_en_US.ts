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
</context>
</TS>
