#pragma once

#include "skribo_full/popup/cpopup.h"

#include <string>

class IPopUpWebInterface;

/// The upload form: level name, description and tags fields, CANCEL and UPLOAD. Tab walks
/// name, description, tags; Return in the name or tags field, or UPLOAD, hands the level file
/// and the three texts to the upload; Escape in a field or CANCEL closes the form.
class CUpload : public CPopUp
{
public:
    /// The web interface is not owned and must outlive the form. The focus starts in the
    /// level-name field.
    CUpload(IPopUpWebInterface& webInterface, const std::string& levelFile);

    /// The focus moves on: level name, description, tags, level name.
    void FocusNext();
    void OnUpload();
    void OnCancel() { Close(); }

    tulk::CTextInputWidget* GetNameField() const { return myNameField; }
    tulk::CTextInputWidget* GetDescriptionField() const { return myDescriptionField; }
    tulk::CTextInputWidget* GetTagsField() const { return myTagsField; }
    const std::string& GetLevelFile() const { return myLevelFile; }

private:
    IPopUpWebInterface& myWebInterface;
    std::string myLevelFile;
    /// Children of the root widget, which owns them.
    tulk::CTextInputWidget* myNameField = nullptr;
    tulk::CTextInputWidget* myDescriptionField = nullptr;
    tulk::CTextInputWidget* myTagsField = nullptr;
};
