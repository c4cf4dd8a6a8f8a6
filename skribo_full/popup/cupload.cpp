/*
 * Builds the upload form on a CPopUp with a fixed placement: a title, descriptive labels, three
 * text fields and two buttons. It then wires the fields' and buttons' signals to the form's
 * handlers and puts the focus in the level-name field. FocusNext cycles the focus through the
 * three fields. OnUpload reads the three texts at the moment it runs and hands them, with the
 * level file, to the web interface. Cancelling closes the pop-up.
 */
#include "skribo_full/popup/cupload.h"

#include "skribo_full/popup/ipopupwebinterface.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ctextinputwidget.h"

namespace
{
// The hidden x differs from the shown one by 2: the form slides in on a slight slant.
const CPopUpPlacement UploadPlacement{"upload_lox", "data/gfx/ui/upload_background.xml",
                                      tulk::CRect(274, 170, 477, 487), tulk::CVector2(276.0f, -550.0f)};

// Each of these paths is used more than once below: the label style for four labels, the one-line
// field for name and tags, and the small button for CANCEL and UPLOAD.
constexpr const char* InputDescription = "data/gfx/ui/upload_input_desc.xml";
constexpr const char* InputField = "data/gfx/ui/upload_input.xml";
constexpr const char* SmallButton = "data/gfx/ui/upload_small_button.xml";
} // namespace

CUpload::CUpload(IPopUpWebInterface& webInterface, const std::string& levelFile)
    : CPopUp(UploadPlacement), myWebInterface(webInterface), myLevelFile(levelFile)
{
    AddDecoration("data/gfx/ui/upload_title.png", tulk::CRect(0, 0, 313, 59));
    AddDecoration("data/gfx/ui/upload_description.xml", tulk::CRect(83, 62, 337, 69),
                  "Time to share your creations with the world");
    AddDecoration(InputDescription, tulk::CRect(83, 133, 337, 21), "Level name");
    AddDecoration(InputDescription, tulk::CRect(83, 198, 337, 21), "Description");
    AddDecoration(InputDescription, tulk::CRect(83, 345, 337, 21), "Tags");
    AddDecoration(InputDescription, tulk::CRect(83, 394, 337, 21),
                  "Separate tags with commas. e.g: sandbox, single star");
    myNameField = AddField(InputField, tulk::CRect(83, 153, 321, 26));
    myDescriptionField = AddField("data/gfx/ui/upload_big_input.xml", tulk::CRect(83, 218, 320, 108));
    myTagsField = AddField(InputField, tulk::CRect(83, 366, 321, 26));
    tulk::CButtonWidget* cancel =
        AddButton("register", SmallButton, tulk::CRect(234, 444, 109, 43), "CANCEL");
    tulk::CButtonWidget* upload =
        AddButton("register", SmallButton, tulk::CRect(354, 444, 109, 43), "UPLOAD");
    PlaceFieldDepths();

    for (tulk::CTextInputWidget* field : {myNameField, myDescriptionField, myTagsField})
        tulk::Connect(field->EscapePressed, this, &CUpload::OnCancel);
    // The description field is left out, so Tab and Return in it are not connected to FocusNext or
    // OnUpload.
    for (tulk::CTextInputWidget* field : {myNameField, myTagsField})
    {
        tulk::Connect(field->TabPressed, this, &CUpload::FocusNext);
        tulk::Connect(field->ReturnPressed, this, &CUpload::OnUpload);
    }
    tulk::Connect(cancel->Clicked, this, &CUpload::OnCancel);
    tulk::Connect(upload->Clicked, this, &CUpload::OnUpload);
    // This comes after every field exists. Because the focus starts here, the first FocusNext
    // moves it to the description field.
    FocusField(myNameField);
}

void CUpload::FocusNext()
{
    // Any other state wraps to the level name, whether the tags field has the focus or no field
    // does.
    if (myNameField->HasFocus())
        FocusField(myDescriptionField);
    else if (myDescriptionField->HasFocus())
        FocusField(myTagsField);
    else
        FocusField(myNameField);
}

void CUpload::OnUpload()
{
    // The upload opens the next pop-up, which can release this one: the call comes last.
    myWebInterface.StartUpload(myLevelFile, myNameField->GetText(), myDescriptionField->GetText(),
                               myTagsField->GetText());
}
