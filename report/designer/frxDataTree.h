#pragma once
// The designer's data tree: three tabs list what an expression may refer to (the report's
// datasets with their fields; the report's, the script's and the system's variables; the
// script functions by category) and turn the selected node into the text to insert: a field
// <Alias."Field">, a variable <Var>, a script variable's bare name, or a call skeleton Func(,,).
//
// Which dataset nodes the user collapsed is kept for the process: a new tree (the expression
// editor's) starts with the same datasets collapsed as the last destroyed one.

#include <map>
#include <memory>
#include <string>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

class TfrxCustomDesigner;
class TfrxDataSet;
class TfrxReport;
class TfsXMLDocument;
class TfsXMLItem;

class TfrxDataTreeForm : public TForm {
    KAROMIL_CLASS(TfrxDataTreeForm, TForm)
public:
    // owner is the designer (its report is listed) or an editor window that embeds the tabs;
    // report names the report when the owner is no designer.
    explicit TfrxDataTreeForm(TComponent* owner, TfrxReport* report = nullptr);
    ~TfrxDataTreeForm() override;

    TfrxReport* Report = nullptr;
    TPageControl* Tabs = nullptr;
    TTabSheet *DataTS = nullptr, *VariablesTS = nullptr, *FunctionsTS = nullptr;
    TTreeView *DataTree = nullptr, *VariablesTree = nullptr, *FunctionsTree = nullptr;
    TPanel* CBPanel = nullptr;
    TCheckBox *InsFieldCB = nullptr, *InsCaptionCB = nullptr;
    TPanel* HintPanel = nullptr;
    TLabel *FunctionNameL = nullptr, *FunctionDescL = nullptr;

    // Fills the Data and Variables tabs; the first call also the Functions tab.
    void UpdateItems();
    // The insertion text of the active tab's selected node; empty when there is nothing.
    std::string GetFieldName() const;
    bool IsDataTabActive() const;
    void SetToolsColor(TColor v);
    // The button-strip picture of a node: 53 data root and datasets, 54 fields, 66 the
    // variables root, categories and groups, 80 variables and functions.
    int NodeImage(const TTreeNode* node) const;
    // The datasets listed collapsed: each name followed by ",".
    std::string CollapsedList() const;
    // What the last destroyed tree kept collapsed (cleared by tests and at shut-down).
    static std::string& SavedCollapsedList();

    TNotifyEvent OnDblClick;  // a double click in any tree, the tree as sender

private:
    struct NodeInfo {
        int Image = -1;
        TfrxDataSet* DataSet = nullptr;
        bool ScriptVariable = false;
        TfsXMLItem* Function = nullptr;
    };
    TTreeNode* AddNode(TTreeView* tree, TTreeNode* parent, const std::string& text, int image);
    void FillData();
    void FillVariables();
    void FillFunctions();
    void AddFunctionItems(TfsXMLItem* item, TTreeNode* parent);
    void FunctionSelected(TTreeNode* node);
    TTreeView* ActiveTree() const;

    std::unique_ptr<TfsXMLDocument> FItemsDocument;
    std::map<const TTreeNode*, NodeInfo> FInfo;
    bool FUpdatingFunctions = false;
    bool FFirstUpdate = true;
};
