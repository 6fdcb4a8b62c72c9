import QtQuick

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

    function _xmakeTip() {
        let tip = _xownTip
        if (xrule_notNull)
            tip = tip + " " + qsTrId("ValueNotNull") + " "
        if (xrule_maxBytes > 0)
            tip = tip + " " + qsTrId("ValueMaxBytes") + " " + xrule_maxBytes + " "
        xtip = tip
    }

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
        // A long path shows on several lines in a taller row.
        wrapMode: TextInput.WrapAnywhere
        autoScroll: true
        selectedTextColor: XTheme.color_info_light_5
        onTextChanged: root._xcheck()
    }

    Component.onCompleted: {
        _xownTip = xtip
        _xcompleted = true
        _xmakeTip()
    }
}
