.pragma library

// What a form may send: an action first asks for the inputs that must not go out (marked
// invalid by their own rule or by the view) and does nothing while there are any.

// The editable inputs and table cells under `item` (its children, their children, ...) that are
// marked invalid. A table holds cells only for the rows it shows: `badValues` covers the rest.
// Read-only inputs are left out (the user cannot mend them), and so are the ones a form keeps for
// itself (`xlocal`: a calculator's inputs), which are never sent.
function invalidInputs(item) {
    const out = []
    const walk = function (it) {
        if (!it)
            return
        if (it.xcellValid !== undefined) {
            // A disabled cell is a row not in use: it goes back as the camera sent it.
            if (!it.xcellValid && it.enabled)
                out.push(it)
            return
        }
        if (it.xrule_isInputValid !== undefined) {
            if (it.xreadonly || it.xlocal === true)
                return
            if (!it.xrule_isInputValid)
                out.push(it)
            return
        }
        const kids = it.children
        if (kids)
            for (let i = 0; i < kids.length; ++i)
                walk(kids[i])
    }
    walk(item)
    return out
}

// The last position on a detector `size` pixels across that a field up to `fieldMax` takes; a
// size of 0 (none given) leaves the field's own bound.
function lastOnDetector(fieldMax, size) {
    return size > 0 ? Math.min(fieldMax, size - 1) : fieldMax
}

// A dotted IPv4 address: four decimal parts of 0..255, nothing else.
function isIpv4(text) {
    const parts = String(text).split(".")
    if (parts.length !== 4)
        return false
    for (let i = 0; i < 4; ++i) {
        if (!/^[0-9]{1,3}$/.test(parts[i]) || Number(parts[i]) > 255)
            return false
    }
    return true
}

// Six hexadecimal byte pairs joined by one separator, ':' or '-'.
function isMac(text) {
    return /^[0-9A-Fa-f]{2}([:-])[0-9A-Fa-f]{2}(\1[0-9A-Fa-f]{2}){4}$/.test(String(text))
}

// The number a box's text stands for when it is a whole number within [min, max]; NaN otherwise
// (an empty box, letters, a fraction, a number beyond the bounds).
function parseIntIn(text, min, max) {
    const t = String(text).trim()
    if (!/^[-+]?[0-9]+$/.test(t))
        return NaN
    const v = Number(t)
    return v >= min && v <= max ? v : NaN
}

// The number a cell's text stands for when it is finite and within [min, max]; NaN otherwise.
function parseRealIn(text, min, max) {
    const t = String(text).trim()
    if (t === "")
        return NaN
    const v = Number(t)
    return isFinite(v) && v >= min && v <= max ? v : NaN
}

// Whether property `p` of a table row holds no finite number of the range the row's table gives
// it (the row's fieldInfo): a value read from the camera as NaN or infinity, or one beyond the
// field.
function outsideField(row, p) {
    const info = row.fieldInfo(p)
    const v = Number(row[p])
    return !isFinite(v) || v < info.min || (info.minOpen === true && v === info.min) || v > info.max
}

// The values of a table's rows in use (`list`, its first `count` rows, the properties `props` of
// each) that are no finite number of their fields' ranges (outsideField). Rows beyond the count
// are not in use and never checked.
function badValues(list, props, count) {
    let n = 0
    if (!list)
        return 0
    const rows = count === undefined ? list.length : Math.min(count, list.length)
    for (let i = 0; i < rows; ++i)
        for (const p of props) {
            if (outsideField(list[i], p))
                ++n
        }
    return n
}

// Where the first cell of a table's rows in use (the first `count` rows of `list`) lies that must
// not be written, as { row, column } (column: the index into `props`), or null: a cell under
// `table` whose typed text is no number of its field, or a value, also of a row the list has not
// made, that is no finite number of its field's range. Rows beyond the count are never looked at.
function firstBadCell(table, list, props, count) {
    if (!list)
        return null
    const rows = count === undefined ? list.length : Math.min(count, list.length)
    let best = null
    const take = function (row, column) {
        if (column >= 0 && (best === null || row < best.row || (row === best.row && column < best.column)))
            best = { row: row, column: column }
    }
    for (const cell of invalidInputs(table)) {
        if (cell.xtarget === undefined)
            continue
        for (let i = 0; i < rows; ++i)
            if (list[i] === cell.xtarget) {
                take(i, props.indexOf(cell.xprop))
                break
            }
    }
    for (let i = 0; i < rows; ++i)
        for (let c = 0; c < props.length; ++c) {
            if (outsideField(list[i], props[c]))
                take(i, c)
        }
    return best
}

// Whether a write may go out: nothing under `items` is invalid and no table of `tables` holds an
// invalid value, before the edit in progress ends (`sink` takes the keyboard, which commits the
// field being edited) and after it. False sends nothing; the marks stay where they are.
function writable(items, tables, sink) {
    const bad = function () {
        return items.some(function (i) { return invalidInputs(i).length > 0 })
            || tables.some(function (t) { return t.xinvalid() > 0 })
    }
    if (bad())
        return false
    if (sink)
        sink.forceActiveFocus()
    return !bad()
}

// An option list that also names `value` when the list does not: a value the camera reports
// outside its list is shown as its number (and written back unchanged) instead of an empty box.
// A negative value is the boxes' "nothing chosen".
function withValue(list, value) {
    if (!list || value === undefined || value === null || value < 0)
        return list
    for (let i = 0; i < list.length; ++i)
        if (list[i] && list[i].value === value)
            return list
    const out = []
    for (let i = 0; i < list.length; ++i)
        out.push(list[i])
    out.push({ name: String(value), value: value })
    return out
}

// A channel panel's editors of its record's fields: the inputs under `panel` whose objectName
// names a field of `model`, each with the field's description (fieldInfo), in the panel's order.
function fieldEditors(panel, model) {
    const out = []
    const walk = function (it) {
        if (!it)
            return
        if (it.xrule_isInputValid !== undefined) {
            const info = it.objectName !== "" ? model.fieldInfo(it.objectName) : null
            if (info && info.property !== undefined)
                out.push({ editor: it, info: info })
            return
        }
        const kids = it.children
        if (kids)
            for (let i = 0; i < kids.length; ++i)
                walk(kids[i])
    }
    walk(panel)
    return out
}

// Every field editor of `panel` shows its field of `model`.
function modelToView(panel, model) {
    const eds = fieldEditors(panel, model)
    for (let i = 0; i < eds.length; ++i)
        eds[i].editor.init(model[eds[i].info.property])
}

// Every field of `model` the record stores back takes its editor's value (a read-only one the
// value it showed).
function viewToModel(panel, model) {
    const eds = fieldEditors(panel, model)
    for (let i = 0; i < eds.length; ++i)
        if (eds[i].info.writable)
            model[eds[i].info.property] = eds[i].editor.xvalue
}
