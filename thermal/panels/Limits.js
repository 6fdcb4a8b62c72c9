.pragma library

// The rules the panels read a typed number by. The bounds always come from the edited object
// (its fieldInfo) or the command (argumentRange): a panel holds no limit of its own.

// The number a box's text stands for when it is a whole number within [min, max]; NaN otherwise
// (an empty box, a sign alone, letters, a fraction, a number beyond the bounds).
function parseIntIn(text, min, max) {
    const t = String(text).trim()
    if (!/^[-+]?[0-9]+$/.test(t))
        return NaN
    const v = Number(t)
    return v >= min && v <= max ? v : NaN
}

// Whether `v` lies within the field `info` describes ({ min, max, minOpen }): an absent bound
// does not bound.
function inField(info, v) {
    if (!isFinite(v))
        return false
    if (!info)
        return true
    if (info.min !== undefined && (v < info.min || (info.minOpen === true && v === info.min)))
        return false
    return info.max === undefined || v <= info.max
}
