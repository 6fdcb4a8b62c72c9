import QtQuick
import QtQuick.Controls

// Labelled text input: `xvalue` is the field's text, so every keystroke is a change.
// `xrule_maxBytes` (0: none) is the most UTF-8 bytes the text's record field holds: a longer text
// is marked, never cut, so what goes out is what is shown. The text last given by `init` (the
// record's own, which may fill the whole field) is never marked for its length.
XInputBase {
    id: root
    property alias xvalue: field.text
    property alias xplaceholderText: field.placeholderText
    property alias xvalidator: field.validator
    property alias xmaximumLength: field.maximumLength
    property bool xrule_notNull: false
    property int xrule_maxBytes: 0
    property string _xinitValue: ""
    property string _xownTip: ""
    property bool _xcompleted: false

    // Two lines of the field's font and its paddings fit in the row.
    readonly property bool _xmultiLine: height >= 2 * lineMetrics.height + field.topPadding + field.bottomPadding
    FontMetrics {
        id: lineMetrics
        font: field.font
    }

    function init(v) {
        _xinitValue = v
        if (v !== xvalue)
            xvalue = v
        else if (xrule_maxBytes > 0)
            _xcheck()
    }

    function model2view() {
    }

    // UTF-8 bytes of a text: a surrogate pair is one 4-byte character.
    function utf8Length(s) {
        let n = 0
        for (let i = 0; i < s.length; ++i) {
            const c = s.charCodeAt(i)
            if (c < 0x80)
                n += 1
            else if (c < 0x800)
                n += 2
            else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.length
                     && s.charCodeAt(i + 1) >= 0xDC00 && s.charCodeAt(i + 1) <= 0xDFFF) {
                n += 4
                ++i
            } else
                n += 3
        }
        return n
    }

    function _xcheck() {
        if (!xrule_notNull && xrule_maxBytes <= 0)
            return
        const text = field.text
        xrule_isInputValid = (!xrule_notNull || text !== "")
                && (xrule_maxBytes <= 0 || text === _xinitValue || utf8Length(text) <= xrule_maxBytes)
    }

    // A typed text longer than the field holds: the tip then also says how many bytes were typed.
    readonly property int _xtypedBytes: xrule_maxBytes > 0 && field.text !== _xinitValue ? utf8Length(field.text) : 0
    readonly property bool _xoverlong: _xtypedBytes > xrule_maxBytes

    function _xmakeTip() {
        let tip = _xownTip
        if (xrule_notNull)
            tip = tip + " " + qsTrId("ValueNotNull") + " "
        if (xrule_maxBytes > 0)
            tip = tip + " " + qsTrId("ValueMaxBytes") + " " + xrule_maxBytes + " "
        if (_xoverlong)
            tip = tip + " " + qsTrId("ValueTypedBytes") + " " + _xtypedBytes + " "
        xtip = tip
    }
    on_XoverlongChanged: if (_xcompleted) _xmakeTip()
    on_XtypedBytesChanged: if (_xcompleted && _xoverlong) _xmakeTip()

    onXrule_maxBytesChanged: {
        _xcheck()
        if (_xcompleted)
            _xmakeTip()
    }

    XInputField {
        id: field
        parent: root.xpanelValueLoader
        anchors.fill: parent
        xvalueMargin: root.xvalueMargin
        readOnly: root.xreadonly
        // A long path shows on several lines in a row tall enough for two; in a one-line row a
        // long text scrolls (its start shown while the field is not being edited), instead of
        // wrapping into lines the row cuts off. A text the field cannot show at once is its tip.
        wrapMode: root._xmultiLine ? TextInput.WrapAnywhere : TextInput.NoWrap
        autoScroll: true
        // More lines than the row holds start at its top (not cut above and below) and scroll.
        readonly property bool _xoverflow: root._xmultiLine ? contentHeight > height - topPadding - bottomPadding
                                                            : contentWidth > width - leftPadding - rightPadding
        verticalAlignment: root._xmultiLine && _xoverflow ? TextInput.AlignTop : TextInput.AlignVCenter
        ToolTip.visible: hovered && _xoverflow
        ToolTip.text: text
        onActiveFocusChanged: if (!activeFocus && !root._xmultiLine) ensureVisible(0)
        selectedTextColor: XTheme.color_info_light_5
        onTextChanged: {
            root._xcheck()
            if (!activeFocus)
                cursorPosition = 0
        }
    }

    Component.onCompleted: {
        _xownTip = xtip
        _xcompleted = true
        _xmakeTip()
    }
}
