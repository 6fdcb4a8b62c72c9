import QtQml
import Kiv
import "XInputRules.js" as Rules

// Labelled decimal input shown with `xformat` decimals; an accepted edit reaches `xvalue` when
// editing finishes, any other text stays as typed and marked.
XInputBase {
    id: root
    property double xvalue: 0
    property alias xplaceholderText: field.placeholderText
    property alias xvalidator: field.validator
    property alias xmaximumLength: field.maximumLength
    property int xrule_rangeType: 0
    property double xrule_rangeMin: 0
    property double xrule_rangeMax: 0
    // The bound itself lies outside the range (see XInputRules.js).
    property bool xrule_minOpen: false
    property bool xrule_maxOpen: false
    // The rule of a mark the view sets itself (range type 0: a range between two inputs) in words:
    // the tip holds it where it holds a range's.
    property string xrule_text: ""
    property int xformat: 1
    // The field of a value that goes out as it is shown (a camera's record): it shows the value
    // whole, with more than `xformat` decimals where the value needs them, and takes no typed
    // number with more decimals than `xformat` (refused, never rounded), so after a write it
    // reads what the receiver holds.
    property bool xexact: false
    // The receiver holds the step nearest to a typed number (a register's count): a number of
    // any decimals is taken, so whatever the field shows can be typed back.
    property bool xnearest: false
    // The field holds a text the input does not accept (see XInputRules.js), and the view's
    // own mark to give back once it does.
    property bool _xbadText: false
    property bool _xviewMark: true
    property bool _xownMark: false
    // The text the input last showed for its value.
    property string _xshownText: ""
    // The value given by `init` is the object's own and stands as it is: shown unmarked and kept
    // even outside the range (the object may take more than the editor offers), so it never stops
    // the other inputs of its form from being written. Only a typed number is held to the range.
    property bool xkeepGiven: false
    // The text shown for the value last given by `init`.
    property string _xgivenText: ""

    function init(v) {
        Rules.init(root, field, v)
        if (xkeepGiven) {
            _xgivenText = xexact ? XUtil.numberText(xvalue, xformat) : xvalue.toFixed(xformat)
            Rules.checkText(root, field.text, false)
        }
    }

    // Whether a typed `v` is written whole with the field's decimals (XInputRules.js asks).
    function _xfitsDecimals(v) {
        return XUtil.fitsDecimals(v, xformat)
    }

    // The check runs also when the text stays the same: the bounds may have changed since.
    function model2view() {
        _xshownText = xexact ? XUtil.numberText(xvalue, xformat) : xvalue.toFixed(xformat)
        field.text = _xshownText
        Rules.checkText(root, field.text, false)
    }

    // A typed number the field would have to round: the tip then says why it is refused.
    readonly property bool _xtooManyDecimals: {
        const v = Rules.parse(field.text, false)
        return xexact && !xnearest && !isNaN(v) && field.text !== _xshownText && !XUtil.fitsDecimals(v, xformat)
    }

    onXvalueChanged: model2view()
    onXexactChanged: {
        model2view()
        _xupdateRangeTip()
    }
    onXformatChanged: {
        model2view()
        _xupdateRangeTip()
    }
    on_XtooManyDecimalsChanged: _xupdateRangeTip()
    onXrule_isInputValidChanged: Rules.viewMarked(root)

    XInputField {
        id: field
        objectName: "xvalueField"
        parent: root.xpanelValueLoader
        anchors.fill: parent
        xvalueMargin: root.xvalueMargin
        readOnly: root.xreadonly
        onTextChanged: Rules.checkText(root, text, false)
        onEditingFinished: Rules.finishEdit(root, text, false)
    }

    // The tip names the range, and the decimals a typed number may have while one has more;
    // limits set later (from the record they describe) renew it.
    property string _xtipOwn: ""
    property bool _xtipReady: false
    function _xupdateRangeTip() {
        if (!_xtipReady)
            return
        let tip = _xtipOwn
        // An exact field's bounds read whole, as its values do: a bound rounded to the shown
        // decimals could name a number the field refuses.
        const bound = function (v) { return xexact ? XUtil.numberText(v, xformat) : v.toFixed(xformat) }
        if (xrule_rangeType > 0)
            tip = tip + " " + qsTrId("ValueRange") + " " + Rules.rangeText(xrule_rangeType,
                bound(xrule_rangeMin), bound(xrule_rangeMax), xrule_minOpen, xrule_maxOpen)
        if (xrule_text !== "")
            tip = tip + " " + xrule_text
        if (_xtooManyDecimals)
            tip = tip + " " + qsTrId("ValueDecimals") + " " + xformat
        xtip = tip
    }
    onXrule_rangeMinChanged: _xupdateRangeTip()
    onXrule_rangeMaxChanged: _xupdateRangeTip()
    onXrule_rangeTypeChanged: _xupdateRangeTip()
    onXrule_minOpenChanged: _xupdateRangeTip()
    onXrule_maxOpenChanged: _xupdateRangeTip()
    onXrule_textChanged: _xupdateRangeTip()

    Component.onCompleted: {
        model2view()
        _xtipOwn = xtip
        _xtipReady = true
        _xupdateRangeTip()
    }
}
