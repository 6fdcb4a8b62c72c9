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
</context>
</TS>
