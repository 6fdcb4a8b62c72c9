import QtQuick.Dialogs

// The toolkit's folder dialog, answering also with local paths.
FolderDialog {
    id: root
    readonly property string xselectedFolder: XTheme.fn_url2os(selectedFolder)
    readonly property string xcurrentFolder: XTheme.fn_url2os(currentFolder)
    // The type information shipped with Qt 6.4 lacks Qt's window-modality enumeration.
    modality: Qt.ApplicationModal // qmllint disable type property
    acceptLabel: qsTrId("OK")
    rejectLabel: qsTrId("Cancel")

    function _xfindAny(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = _xfindAny(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    // The accept button of the dialog's button box, found from its folder list upwards.
    function _xacceptButtonBeside(item) {
        for (let box = item ? item.parent : null; box; box = box.parent) {
            for (let i = 0; i < box.children.length; ++i) {
                const child = box.children[i]
                if (typeof child.standardButton === "function")
                    return child.standardButton(0x00002000) // the Open button the dialog relabels
            }
        }
        return null
    }

    // The toolkit's accept button has no name of its own.
    onVisibleChanged: {
        if (!visible || !parentWindow || !parentWindow.contentItem)
            return
        let top = parentWindow.contentItem
        while (top.parent)
            top = top.parent
        const accept = _xacceptButtonBeside(_xfindAny(top, "fileDialogListView"))
        if (accept)
            accept.objectName = "folderDialogAccept"
    }
}
