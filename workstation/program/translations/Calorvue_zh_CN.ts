<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="SeriesList">
        <source></source>
        <translation>曲线列表</translation>
    </message>
    <message id="OpenWorkspace">
        <source></source>
        <translation>打开工作区</translation>
    </message>
    <message id="SaveWorkspace">
        <source></source>
        <translation>保存工作区</translation>
    </message>
    <message id="SavePng">
        <source></source>
        <translation>保存PNG文件</translation>
    </message>
    <message id="SaveCsv">
        <source></source>
        <translation>保存CSV文件</translation>
    </message>
    <message id="SaveJpg">
        <source></source>
        <translation>保存图片</translation>
    </message>
    <message id="SaveStream">
        <source></source>
        <translation>保存数据流</translation>
    </message>
    <message id="SaveMp4">
        <source></source>
        <translation>保存视频</translation>
    </message>
    <message id="Chart_Space">
        <source></source>
        <translation>空间分布图</translation>
    </message>
    <message id="Chart_Time">
        <source></source>
        <translation>时间趋势图</translation>
    </message>
    <message id="Chart_Mesh">
        <source></source>
        <translation>三维曲面图</translation>
    </message>
    <message id="Table_Input">
        <source></source>
        <translation>图像信息表</translation>
    </message>
    <message id="Table_Mea">
        <source></source>
        <translation>测温结果表</translation>
    </message>
    <message id="Table">
        <source></source>
        <translation>表格</translation>
    </message>
    <message id="MeaInfo">
        <source></source>
        <translation>测温对象</translation>
    </message>
    <message id="AppInfo">
        <source></source>
        <translation>关于</translation>
    </message>
    <message id="AppName">
        <source></source>
        <translation>程序名称</translation>
    </message>
    <message id="AppVersion">
        <source></source>
        <translation>版本</translation>
    </message>
    <message id="SaveFailed">
        <source></source>
        <translation>保存失败</translation>
    </message>
    <message id="Overwrite">
        <source></source>
        <translation>覆盖文件</translation>
    </message>
    <message id="OverwriteOutputFile">
        <source></source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message id="Yes">
        <source></source>
        <translation>是</translation>
    </message>
    <message id="No">
        <source></source>
        <translation>否</translation>
    </message>
    <message id="SaveSettings">
        <source></source>
        <translation>保存设置</translation>
    </message>
    <message id="SaveInputPrompt">
        <source></source>
        <translation>是否保存该视图的设置？</translation>
    </message>
    <message id="SaveNone">
        <source></source>
        <translation>不保存</translation>
    </message>
    <message id="SaveAll">
        <source></source>
        <translation>全部保存</translation>
    </message>
    <message id="SaveSelected">
        <source></source>
        <translation>保存所选</translation>
    </message>
    <message id="Workspace">
        <source></source>
        <translation>工作区</translation>
    </message>
    <message id="AutoX">
        <source></source>
        <translation>X轴自适应</translation>
    </message>
    <message id="AutoY">
        <source></source>
        <translation>Y轴自适应</translation>
    </message>
    <message id="ExportPng">
        <source></source>
        <translation>导出PNG</translation>
    </message>
    <message id="ExportCsv">
        <source></source>
        <translation>导出CSV</translation>
    </message>
    <message id="Clipboard">
        <source></source>
        <translation>剪贴板</translation>
    </message>
    <message id="ExportIrJpg">
        <source></source>
        <translation>导出图片</translation>
    </message>
    <message id="ExportIrStream">
        <source></source>
        <translation>导出数据流</translation>
    </message>
    <message id="ExportIrMp4">
        <source></source>
        <translation>导出视频</translation>
    </message>
    <message id="Export">
        <source></source>
        <translation>导出</translation>
    </message>
    <message id="ExportIr_SplitAsJpg">
        <source></source>
        <translation>拆分为图片</translation>
    </message>
    <message id="ConfigMea">
        <source></source>
        <translation>测温对象设置</translation>
    </message>
    <message id="ConfigModuleName">
        <source></source>
        <translation>重命名视图</translation>
    </message>
    <message id="RecorderConfig">
        <source></source>
        <translation>录制设置</translation>
    </message>
    <message id="RecorderConfig_startTrigger">
        <source></source>
        <translation>开始触发</translation>
    </message>
    <message id="RecorderConfig_stopTrigger">
        <source></source>
        <translation>停止触发</translation>
    </message>
    <message id="RecorderConfig_addToRecent">
        <source></source>
        <translation>加入最近文件</translation>
    </message>
    <message id="RecorderConfig_preBufferEnable">
        <source></source>
        <translation>开始前预录</translation>
    </message>
    <message id="RecorderConfig_preBuffer">
        <source></source>
        <translation>触发前时长 (秒)</translation>
    </message>
    <message id="RecorderConfig_postBufferEnable">
        <source></source>
        <translation>停止后继续录制</translation>
    </message>
    <message id="RecorderConfig_postBuffer">
        <source></source>
        <translation>触发后时长 (秒)</translation>
    </message>
    <message id="RecorderConfig_autoDelayStopBuffer">
        <source></source>
        <translation>停止延时 (秒)</translation>
    </message>
    <message id="RecorderConfig_fnPrefixEnable">
        <source></source>
        <translation>文件名含前缀</translation>
    </message>
    <message id="RecorderConfig_fnPrefix">
        <source></source>
        <translation>前缀</translation>
    </message>
    <message id="RecorderConfig_fnCountEnable">
        <source></source>
        <translation>文件名含序号</translation>
    </message>
    <message id="RecorderConfig_fnCount">
        <source></source>
        <translation>下一个序号</translation>
    </message>
    <message id="RecorderConfig_fnCountLen">
        <source></source>
        <translation>序号位数</translation>
    </message>
    <message id="RecorderConfig_fnCameraIdentity">
        <source></source>
        <translation>文件名含相机名</translation>
    </message>
    <message id="RecorderConfig_fnDateTime">
        <source></source>
        <translation>文件名含日期时间</translation>
    </message>
    <message id="RecorderConfig_fnSuffixEnable">
        <source></source>
        <translation>文件名含后缀</translation>
    </message>
    <message id="RecorderConfig_fnSuffix">
        <source></source>
        <translation>后缀</translation>
    </message>
    <message id="ConfigTabLayout">
        <source></source>
        <translation>标签页布局</translation>
    </message>
    <message id="ConfigTabName">
        <source></source>
        <translation>重命名标签页</translation>
    </message>
    <message id="ExportIr_WithTemp">
        <source></source>
        <translation>包含温度数据</translation>
    </message>
    <message id="ExportIr_WithRoi">
        <source></source>
        <translation>包含测温对象</translation>
    </message>
    <message id="ExportIr_Colorbar">
        <source></source>
        <translation>包含色标</translation>
    </message>
    <message id="ExportIr_StreamBegin">
        <source></source>
        <translation>起始帧</translation>
    </message>
    <message id="ExportIr_StreamEnd">
        <source></source>
        <translation>结束帧</translation>
    </message>
    <message id="ExportIr_StreamInterval">
        <source></source>
        <translation>帧间隔</translation>
    </message>
    <message id="Visible_On">
        <source></source>
        <translation>显示中</translation>
    </message>
    <message id="Visible_Off">
        <source></source>
        <translation>已隐藏</translation>
    </message>
    <message id="IRImage_Palette">
        <source></source>
        <translation>伪彩色</translation>
    </message>
    <message id="Files">
        <source></source>
        <translation>文件</translation>
    </message>
    <message id="Workspaces">
        <source></source>
        <translation>工作区</translation>
    </message>
    <message id="NewWorkspace">
        <source></source>
        <translation>新建工作区</translation>
    </message>
    <message id="ShowFiles">
        <source></source>
        <translation>文件列表</translation>
    </message>
    <message id="Devices">
        <source></source>
        <translation>设备</translation>
    </message>
    <message id="ScanDevices">
        <source></source>
        <translation>搜索设备</translation>
    </message>
    <message id="SaveWorkspaceAs">
        <source></source>
        <translation>工作区另存为</translation>
    </message>
    <message id="ShowDevices">
        <source></source>
        <translation>设备列表</translation>
    </message>
    <message id="Exit">
        <source></source>
        <translation>退出</translation>
    </message>
    <message id="Show">
        <source></source>
        <translation>显示</translation>
    </message>
    <message id="CloseAllFiles">
        <source></source>
        <translation>关闭全部文件</translation>
    </message>
    <message id="Connect">
        <source></source>
        <translation>连接</translation>
    </message>
    <message id="Disconnect">
        <source></source>
        <translation>断开</translation>
    </message>
    <message id="192.168.1.201">
        <source></source>
        <translation>192.168.1.201</translation>
    </message>
    <message id="ManualCreate">
        <source></source>
        <translation>添加</translation>
    </message>
    <message id="Update">
        <source></source>
        <translation>更新</translation>
    </message>
    <message id="UserManual">
        <source></source>
        <translation>用户手册</translation>
    </message>
    <message id="Place">
        <source></source>
        <translation>放置于此</translation>
    </message>
    <message id="Merge">
        <source></source>
        <translation>合并</translation>
    </message>
    <message id="Frame">
        <source></source>
        <translation>帧</translation>
    </message>
    <message id="Column">
        <source></source>
        <translation>列</translation>
    </message>
    <message id="Row">
        <source></source>
        <translation>行</translation>
    </message>
    <message id="Pixel">
        <source></source>
        <translation>像素</translation>
    </message>
    <message id="AutoXY">
        <source></source>
        <translation>双轴自适应</translation>
    </message>
    <message id="Clear">
        <source></source>
        <translation>清除</translation>
    </message>
    <message id="Build">
        <source></source>
        <translation>生成图表</translation>
    </message>
    <message id="Reconnecting">
        <source></source>
        <translation>正在重新连接…</translation>
    </message>
    <message id="Pause">
        <source></source>
        <translation>暂停</translation>
    </message>
    <message id="FFC">
        <source></source>
        <translation>FFC</translation>
    </message>
    <message id="Recorder">
        <source></source>
        <translation>录制</translation>
    </message>
    <message id="GearLevel">
        <source></source>
        <translation>变倍档位</translation>
    </message>
    <message id="GotoFirstFrame">
        <source></source>
        <translation>第一帧</translation>
    </message>
    <message id="BackwardFast">
        <source></source>
        <translation>快退</translation>
    </message>
    <message id="Backward">
        <source></source>
        <translation>后退</translation>
    </message>
    <message id="Forward">
        <source></source>
        <translation>前进</translation>
    </message>
    <message id="ForwardFast">
        <source></source>
        <translation>快进</translation>
    </message>
    <message id="GotoLastFrame">
        <source></source>
        <translation>最后一帧</translation>
    </message>
    <message id="PreviousFrame">
        <source></source>
        <translation>上一帧</translation>
    </message>
    <message id="NextFrame">
        <source></source>
        <translation>下一帧</translation>
    </message>
    <message id="InputBase_inputTypeName">
        <source></source>
        <translation>输入类型</translation>
    </message>
    <message id="InputBase_capturedDate">
        <source></source>
        <translation>拍摄日期</translation>
    </message>
    <message id="InputBase_capturedTime">
        <source></source>
        <translation>拍摄时间</translation>
    </message>
    <message id="InputBase_dataSize">
        <source></source>
        <translation>图像尺寸</translation>
    </message>
    <message id="InputBase_cameraModel">
        <source></source>
        <translation>相机型号</translation>
    </message>
    <message id="InputBase_cameraSerial">
        <source></source>
        <translation>序列号</translation>
    </message>
    <message id="InputBase_lensName">
        <source></source>
        <translation>镜头</translation>
    </message>
    <message id="InputBase_notReported">
        <source></source>
        <translation>未报告</translation>
    </message>
    <message id="InputBase_tempRange">
        <source></source>
        <translation>测温范围</translation>
    </message>
    <message id="InputBase_shellTemp">
        <source></source>
        <translation>机壳温度</translation>
    </message>
    <message id="CopyToClipboardAsImage">
        <source></source>
        <translation>复制为图片</translation>
    </message>
    <message id="Name">
        <source></source>
        <translation>名称</translation>
    </message>
    <message id="Recorder_fnShort">
        <source></source>
        <translation>文件</translation>
    </message>
    <message id="Recorder_beginTime">
        <source></source>
        <translation>开始时间</translation>
    </message>
    <message id="Recorder_endTime">
        <source></source>
        <translation>结束时间</translation>
    </message>
    <message id="Recorder_duration">
        <source></source>
        <translation>时长</translation>
    </message>
    <message id="Recorder_frameCount">
        <source></source>
        <translation>帧数</translation>
    </message>
    <message id="Recorder_streamSize">
        <source></source>
        <translation>大小</translation>
    </message>
    <message id="Storage_Free">
        <source></source>
        <translation>可用空间</translation>
    </message>
    <message id="Storage_Total">
        <source></source>
        <translation>总空间</translation>
    </message>
    <message id="Current">
        <source></source>
        <translation>当前</translation>
    </message>
    <message id="Previous">
        <source></source>
        <translation>上一个</translation>
    </message>
    <message id="SaveMode_Ask">
        <source></source>
        <translation>询问</translation>
    </message>
    <message id="SaveMode_Always">
        <source></source>
        <translation>总是</translation>
    </message>
    <message id="SaveMode_Never">
        <source></source>
        <translation>从不</translation>
    </message>
    <message id="EOverlayType_None">
        <source></source>
        <translation>无</translation>
    </message>
    <message id="EOverlayType_Inside">
        <source></source>
        <translation>图像内</translation>
    </message>
    <message id="EOverlayType_Outside">
        <source></source>
        <translation>图像外</translation>
    </message>
    <message id="EGearLevel_Auto">
        <source></source>
        <translation>自动</translation>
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
        <translation>最小值</translation>
    </message>
    <message id="Stats_Max">
        <source></source>
        <translation>最大值</translation>
    </message>
    <message id="Stats_Mean">
        <source></source>
        <translation>平均值</translation>
    </message>
    <message id="Stats_Sum">
        <source></source>
        <translation>总和</translation>
    </message>
    <message id="Stats_Std">
        <source></source>
        <translation>标准差</translation>
    </message>
    <message id="ERecorderTrigger_ManualStart">
        <source></source>
        <translation>手动开始</translation>
    </message>
    <message id="ERecorderTrigger_CameraTagStart">
        <source></source>
        <translation>相机标记开始</translation>
    </message>
    <message id="ERecorderTrigger_ManualStop">
        <source></source>
        <translation>手动停止</translation>
    </message>
    <message id="ERecorderTrigger_CameraTagStop">
        <source></source>
        <translation>相机标记停止</translation>
    </message>
    <message id="ERecorderTrigger_AutoDelayStop">
        <source></source>
        <translation>延时自动停止</translation>
    </message>
    <message id="Building">
        <source></source>
        <translation>正在生成…</translation>
    </message>
    <message id="BuildNeedsStream">
        <source></source>
        <translation>生成需要已录制的流文件，实时图表无法生成</translation>
    </message>
    <message id="InvalidAddress">
        <source></source>
        <translation>不是 IPv4 地址：</translation>
    </message>
    <message id="CameraNotTested">
        <source></source>
        <translation>正在搜索相机，请稍后再试：</translation>
    </message>
    <message id="CameraNoAnswer">
        <source></source>
        <translation>无相机应答：</translation>
    </message>
    <message id="LanguageAtNextStart">
        <source></source>
        <translation>新语言将在下次启动 Calorvue 时生效</translation>
    </message>
    <message id="ModuleKind_TableInput">
        <source></source>
        <translation>图像信息</translation>
    </message>
    <message id="ModuleKind_Ptz">
        <source></source>
        <translation>云台</translation>
    </message>
    <message id="FFCRequest">
        <source></source>
        <translation>平场校正</translation>
    </message>
    <message id="UpdateNotOffered">
        <source></source>
        <translation>本工作站不检查更新：新版本按本版本的安装方式安装。</translation>
    </message>
    <message id="FileMissing">
        <source></source>
        <translation>文件不存在</translation>
    </message>
    <message id="Unit_Pixel">
        <source></source>
        <translation>像素</translation>
    </message>
    <message id="Filter_DataFiles">
        <source></source>
        <translation>数据文件</translation>
    </message>
    <message id="Filter_WorkspaceFiles">
        <source></source>
        <translation>工作区文件</translation>
    </message>
    <message id="Filter_PngFiles">
        <source></source>
        <translation>PNG文件</translation>
    </message>
    <message id="Filter_CsvFiles">
        <source></source>
        <translation>CSV文件</translation>
    </message>
    <message id="InputType_CAMERA">
        <source></source>
        <translation>相机</translation>
    </message>
    <message id="InputType_JPG">
        <source></source>
        <translation>图片</translation>
    </message>
    <message id="InputType_STREAM">
        <source></source>
        <translation>温度流</translation>
    </message>
    <message id="RecorderConfig_camera">
        <source></source>
        <translation>%1 的录制设置</translation>
    </message>
    <message id="RecorderConfig_sharedNames">
        <source></source>
        <translation>文件名设置对所有相机共用</translation>
    </message>
    <message id="Mea_GLOBAL">
        <source></source>
        <translation>全局</translation>
    </message>
</context>
</TS>
