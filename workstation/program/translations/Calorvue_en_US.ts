<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="SeriesList">
        <source></source>
        <translation>Series list</translation>
    </message>
    <message id="OpenWorkspace">
        <source></source>
        <translation>Open workspace</translation>
    </message>
    <message id="SaveWorkspace">
        <source></source>
        <translation>Save workspace</translation>
    </message>
    <message id="SavePng">
        <source></source>
        <translation>Save PNG file</translation>
    </message>
    <message id="SaveCsv">
        <source></source>
        <translation>Save CSV file</translation>
    </message>
    <message id="SaveJpg">
        <source></source>
        <translation>Save picture</translation>
    </message>
    <message id="SaveStream">
        <source></source>
        <translation>Save stream</translation>
    </message>
    <message id="SaveMp4">
        <source></source>
        <translation>Save video</translation>
    </message>
    <message id="Chart_Space">
        <source></source>
        <translation>Profile chart</translation>
    </message>
    <message id="Chart_Time">
        <source></source>
        <translation>Trend chart</translation>
    </message>
    <message id="Chart_Mesh">
        <source></source>
        <translation>Surface chart</translation>
    </message>
    <message id="Table_Input">
        <source></source>
        <translation>Image details</translation>
    </message>
    <message id="Table_Mea">
        <source></source>
        <translation>Measurements</translation>
    </message>
    <message id="Table">
        <source></source>
        <translation>Table</translation>
    </message>
    <message id="MeaInfo">
        <source></source>
        <translation>Measured items</translation>
    </message>
    <message id="AppInfo">
        <source></source>
        <translation>About</translation>
    </message>
    <message id="AppName">
        <source></source>
        <translation>Program</translation>
    </message>
    <message id="AppVersion">
        <source></source>
        <translation>Version</translation>
    </message>
    <message id="SaveFailed">
        <source></source>
        <translation>Saving failed</translation>
    </message>
    <message id="Overwrite">
        <source></source>
        <translation>Replace file</translation>
    </message>
    <message id="OverwriteOutputFile">
        <source></source>
        <translation>The file exists. Replace it?</translation>
    </message>
    <message id="Yes">
        <source></source>
        <translation>Yes</translation>
    </message>
    <message id="No">
        <source></source>
        <translation>No</translation>
    </message>
    <message id="SaveSettings">
        <source></source>
        <translation>Save settings</translation>
    </message>
    <message id="SaveInputPrompt">
        <source></source>
        <translation>Save the view&apos;s settings?</translation>
    </message>
    <message id="SaveNone">
        <source></source>
        <translation>Don&apos;t save</translation>
    </message>
    <message id="SaveAll">
        <source></source>
        <translation>Save all</translation>
    </message>
    <message id="SaveSelected">
        <source></source>
        <translation>Save selected</translation>
    </message>
    <message id="Workspace">
        <source></source>
        <translation>Workspace</translation>
    </message>
    <message id="AutoX">
        <source></source>
        <translation>Fit X axis</translation>
    </message>
    <message id="AutoY">
        <source></source>
        <translation>Fit Y axis</translation>
    </message>
    <message id="ExportPng">
        <source></source>
        <translation>Export PNG</translation>
    </message>
    <message id="ExportCsv">
        <source></source>
        <translation>Export CSV</translation>
    </message>
    <message id="Clipboard">
        <source></source>
        <translation>Clipboard</translation>
    </message>
    <message id="ExportIrJpg">
        <source></source>
        <translation>Export picture</translation>
    </message>
    <message id="ExportIrStream">
        <source></source>
        <translation>Export stream</translation>
    </message>
    <message id="ExportIrMp4">
        <source></source>
        <translation>Export video</translation>
    </message>
    <message id="Export">
        <source></source>
        <translation>Export</translation>
    </message>
    <message id="ExportIr_SplitAsJpg">
        <source></source>
        <translation>As single pictures</translation>
    </message>
    <message id="ConfigMea">
        <source></source>
        <translation>Measurement settings</translation>
    </message>
    <message id="ConfigModuleName">
        <source></source>
        <translation>Rename view</translation>
    </message>
    <message id="RecorderConfig">
        <source></source>
        <translation>Recorder settings</translation>
    </message>
    <message id="RecorderConfig_startTrigger">
        <source></source>
        <translation>Start trigger</translation>
    </message>
    <message id="RecorderConfig_stopTrigger">
        <source></source>
        <translation>Stop trigger</translation>
    </message>
    <message id="RecorderConfig_addToRecent">
        <source></source>
        <translation>Add to recent files</translation>
    </message>
    <message id="RecorderConfig_preBufferEnable">
        <source></source>
        <translation>Record before start</translation>
    </message>
    <message id="RecorderConfig_preBuffer">
        <source></source>
        <translation>Pre-trigger (s)</translation>
    </message>
    <message id="RecorderConfig_postBufferEnable">
        <source></source>
        <translation>Record after stop</translation>
    </message>
    <message id="RecorderConfig_postBuffer">
        <source></source>
        <translation>Post-trigger (s)</translation>
    </message>
    <message id="RecorderConfig_autoDelayStopBuffer">
        <source></source>
        <translation>Stop delay (s)</translation>
    </message>
    <message id="RecorderConfig_fnPrefixEnable">
        <source></source>
        <translation>Prefix in file name</translation>
    </message>
    <message id="RecorderConfig_fnPrefix">
        <source></source>
        <translation>Prefix</translation>
    </message>
    <message id="RecorderConfig_fnCountEnable">
        <source></source>
        <translation>Number in file name</translation>
    </message>
    <message id="RecorderConfig_fnCount">
        <source></source>
        <translation>Next number</translation>
    </message>
    <message id="RecorderConfig_fnCountLen">
        <source></source>
        <translation>Digits</translation>
    </message>
    <message id="RecorderConfig_fnCameraIdentity">
        <source></source>
        <translation>Camera name in file name</translation>
    </message>
    <message id="RecorderConfig_fnDateTime">
        <source></source>
        <translation>Date and time in file name</translation>
    </message>
    <message id="RecorderConfig_fnSuffixEnable">
        <source></source>
        <translation>Suffix in file name</translation>
    </message>
    <message id="RecorderConfig_fnSuffix">
        <source></source>
        <translation>Suffix</translation>
    </message>
    <message id="ConfigTabLayout">
        <source></source>
        <translation>Tab layout</translation>
    </message>
    <message id="ConfigTabName">
        <source></source>
        <translation>Rename tab</translation>
    </message>
    <message id="ExportIr_WithTemp">
        <source></source>
        <translation>With temperatures</translation>
    </message>
    <message id="ExportIr_WithRoi">
        <source></source>
        <translation>With measurements</translation>
    </message>
    <message id="ExportIr_Colorbar">
        <source></source>
        <translation>With colour bar</translation>
    </message>
    <message id="ExportIr_StreamBegin">
        <source></source>
        <translation>First frame</translation>
    </message>
    <message id="ExportIr_StreamEnd">
        <source></source>
        <translation>Last frame</translation>
    </message>
    <message id="ExportIr_StreamInterval">
        <source></source>
        <translation>Frame step</translation>
    </message>
    <message id="Visible_On">
        <source></source>
        <translation>Shown</translation>
    </message>
    <message id="Visible_Off">
        <source></source>
        <translation>Hidden</translation>
    </message>
    <message id="IRImage_Palette">
        <source></source>
        <translation>Palette</translation>
    </message>
    <message id="Files">
        <source></source>
        <translation>Files</translation>
    </message>
    <message id="Workspaces">
        <source></source>
        <translation>Workspaces</translation>
    </message>
    <message id="NewWorkspace">
        <source></source>
        <translation>New workspace</translation>
    </message>
    <message id="ShowFiles">
        <source></source>
        <translation>Files</translation>
    </message>
    <message id="Devices">
        <source></source>
        <translation>Cameras</translation>
    </message>
    <message id="ScanDevices">
        <source></source>
        <translation>Search cameras</translation>
    </message>
    <message id="SaveWorkspaceAs">
        <source></source>
        <translation>Save workspace as</translation>
    </message>
    <message id="ShowDevices">
        <source></source>
        <translation>Cameras</translation>
    </message>
    <message id="Exit">
        <source></source>
        <translation>Exit</translation>
    </message>
    <message id="Show">
        <source></source>
        <translation>Show</translation>
    </message>
    <message id="CloseAllFiles">
        <source></source>
        <translation>Close all files</translation>
    </message>
    <message id="Connect">
        <source></source>
        <translation>Connect</translation>
    </message>
    <message id="Disconnect">
        <source></source>
        <translation>Disconnect</translation>
    </message>
    <message id="192.168.1.201">
        <source></source>
        <translation>192.168.1.201</translation>
    </message>
    <message id="ManualCreate">
        <source></source>
        <translation>Add</translation>
    </message>
    <message id="Update">
        <source></source>
        <translation>Updates</translation>
    </message>
    <message id="UserManual">
        <source></source>
        <translation>User manual</translation>
    </message>
    <message id="Place">
        <source></source>
        <translation>Place here</translation>
    </message>
    <message id="Merge">
        <source></source>
        <translation>Merge</translation>
    </message>
    <message id="Frame">
        <source></source>
        <translation>Frame</translation>
    </message>
    <message id="Column">
        <source></source>
        <translation>Column</translation>
    </message>
    <message id="Row">
        <source></source>
        <translation>Row</translation>
    </message>
    <message id="Pixel">
        <source></source>
        <translation>Pixel</translation>
    </message>
    <message id="AutoXY">
        <source></source>
        <translation>Fit both axes</translation>
    </message>
    <message id="Clear">
        <source></source>
        <translation>Clear</translation>
    </message>
    <message id="Build">
        <source></source>
        <translation>Build chart</translation>
    </message>
    <message id="Reconnecting">
        <source></source>
        <translation>Reconnecting…</translation>
    </message>
    <message id="Pause">
        <source></source>
        <translation>Pause</translation>
    </message>
    <message id="FFC">
        <source></source>
        <translation>FFC</translation>
    </message>
    <message id="Recorder">
        <source></source>
        <translation>Recorder</translation>
    </message>
    <message id="GearLevel">
        <source></source>
        <translation>Zoom level</translation>
    </message>
    <message id="GotoFirstFrame">
        <source></source>
        <translation>First frame</translation>
    </message>
    <message id="BackwardFast">
        <source></source>
        <translation>Fast backward</translation>
    </message>
    <message id="Backward">
        <source></source>
        <translation>Step back</translation>
    </message>
    <message id="Forward">
        <source></source>
        <translation>Step forward</translation>
    </message>
    <message id="ForwardFast">
        <source></source>
        <translation>Fast forward</translation>
    </message>
    <message id="GotoLastFrame">
        <source></source>
        <translation>Last frame</translation>
    </message>
    <message id="PreviousFrame">
        <source></source>
        <translation>Previous frame</translation>
    </message>
    <message id="NextFrame">
        <source></source>
        <translation>Next frame</translation>
    </message>
    <message id="InputBase_inputTypeName">
        <source></source>
        <translation>Source type</translation>
    </message>
    <message id="InputBase_capturedDate">
        <source></source>
        <translation>Date taken</translation>
    </message>
    <message id="InputBase_capturedTime">
        <source></source>
        <translation>Time taken</translation>
    </message>
    <message id="InputBase_dataSize">
        <source></source>
        <translation>Image size</translation>
    </message>
    <message id="InputBase_cameraModel">
        <source></source>
        <translation>Model</translation>
    </message>
    <message id="InputBase_cameraSerial">
        <source></source>
        <translation>Serial no.</translation>
    </message>
    <message id="InputBase_lensName">
        <source></source>
        <translation>Lens</translation>
    </message>
    <message id="InputBase_notReported">
        <source></source>
        <translation>Not reported</translation>
    </message>
    <message id="InputBase_tempRange">
        <source></source>
        <translation>Temp. range</translation>
    </message>
    <message id="InputBase_shellTemp">
        <source></source>
        <translation>Housing</translation>
    </message>
    <message id="CopyToClipboardAsImage">
        <source></source>
        <translation>Copy as image</translation>
    </message>
    <message id="Name">
        <source></source>
        <translation>Name</translation>
    </message>
    <message id="Recorder_fnShort">
        <source></source>
        <translation>File</translation>
    </message>
    <message id="Recorder_beginTime">
        <source></source>
        <translation>Start</translation>
    </message>
    <message id="Recorder_endTime">
        <source></source>
        <translation>End</translation>
    </message>
    <message id="Recorder_duration">
        <source></source>
        <translation>Duration</translation>
    </message>
    <message id="Recorder_frameCount">
        <source></source>
        <translation>Frames</translation>
    </message>
    <message id="Recorder_streamSize">
        <source></source>
        <translation>Size</translation>
    </message>
    <message id="Storage_Free">
        <source></source>
        <translation>Free</translation>
    </message>
    <message id="Storage_Total">
        <source></source>
        <translation>Total</translation>
    </message>
    <message id="Current">
        <source></source>
        <translation>Current</translation>
    </message>
    <message id="Previous">
        <source></source>
        <translation>Previous</translation>
    </message>
    <message id="SaveMode_Ask">
        <source></source>
        <translation>Ask</translation>
    </message>
    <message id="SaveMode_Always">
        <source></source>
        <translation>Always</translation>
    </message>
    <message id="SaveMode_Never">
        <source></source>
        <translation>Never</translation>
    </message>
    <message id="EOverlayType_None">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="EOverlayType_Inside">
        <source></source>
        <translation>Inside image</translation>
    </message>
    <message id="EOverlayType_Outside">
        <source></source>
        <translation>Beside image</translation>
    </message>
    <message id="EGearLevel_Auto">
        <source></source>
        <translation>Auto</translation>
    </message>
    <message id="EGearLevel_1">
        <source></source>
        <translation>1</translation>
    </message>
    <message id="EGearLevel_2">
        <source></source>
        <translation>2</translation>
    </message>
    <message id="Stats_Min">
        <source></source>
        <translation>Min</translation>
    </message>
    <message id="Stats_Max">
        <source></source>
        <translation>Max</translation>
    </message>
    <message id="Stats_Mean">
        <source></source>
        <translation>Mean</translation>
    </message>
    <message id="Stats_Sum">
        <source></source>
        <translation>Sum</translation>
    </message>
    <message id="Stats_Std">
        <source></source>
        <translation>Std dev</translation>
    </message>
    <message id="ERecorderTrigger_ManualStart">
        <source></source>
        <translation>Manual start</translation>
    </message>
    <message id="ERecorderTrigger_CameraTagStart">
        <source></source>
        <translation>Camera tag start</translation>
    </message>
    <message id="ERecorderTrigger_ManualStop">
        <source></source>
        <translation>Manual stop</translation>
    </message>
    <message id="ERecorderTrigger_CameraTagStop">
        <source></source>
        <translation>Camera tag stop</translation>
    </message>
    <message id="ERecorderTrigger_AutoDelayStop">
        <source></source>
        <translation>Stop after delay</translation>
    </message>
    <message id="Building">
        <source></source>
        <translation>Building…</translation>
    </message>
    <message id="BuildNeedsStream">
        <source></source>
        <translation>Build needs a recorded stream; a live chart cannot be built</translation>
    </message>
    <message id="InvalidAddress">
        <source></source>
        <translation>Not an IPv4 address:</translation>
    </message>
    <message id="CameraNotTested">
        <source></source>
        <translation>A camera search is running; try again:</translation>
    </message>
    <message id="CameraNoAnswer">
        <source></source>
        <translation>No camera answers at</translation>
    </message>
    <message id="LanguageAtNextStart">
        <source></source>
        <translation>The new language applies when Calorvue starts next time</translation>
    </message>
    <message id="ModuleKind_TableInput">
        <source></source>
        <translation>Details</translation>
    </message>
    <message id="ModuleKind_Ptz">
        <source></source>
        <translation>PTZ</translation>
    </message>
    <message id="FFCRequest">
        <source></source>
        <translation>Flat-field correction</translation>
    </message>
    <message id="UpdateNotOffered">
        <source></source>
        <translation>This workstation does not look for updates: a new version is installed the way this one was.</translation>
    </message>
    <message id="FileMissing">
        <source></source>
        <translation>file not found</translation>
    </message>
    <message id="Unit_Pixel">
        <source></source>
        <translation>pixel</translation>
    </message>
    <message id="Filter_DataFiles">
        <source></source>
        <translation>data files</translation>
    </message>
    <message id="Filter_WorkspaceFiles">
        <source></source>
        <translation>workspace files</translation>
    </message>
    <message id="Filter_PngFiles">
        <source></source>
        <translation>PNG files</translation>
    </message>
    <message id="Filter_CsvFiles">
        <source></source>
        <translation>CSV files</translation>
    </message>
    <message id="InputType_CAMERA">
        <source></source>
        <translation>CAMERA</translation>
    </message>
    <message id="InputType_JPG">
        <source></source>
        <translation>JPG</translation>
    </message>
    <message id="InputType_STREAM">
        <source></source>
        <translation>STREAM</translation>
    </message>
    <message id="RecorderConfig_camera">
        <source></source>
        <translation>Recorder of %1</translation>
    </message>
    <message id="RecorderConfig_sharedNames">
        <source></source>
        <translation>The file name settings are kept for every camera</translation>
    </message>
    <message id="Mea_GLOBAL">
        <source></source>
        <translation>GLOBAL</translation>
    </message>
</context>
</TS>
