#pragma once
// The designer's report tree: the report's objects (the report, its pages, their bands and
// objects, nested as they are) in a tree whose selection follows the designer's selection and,
// when the user selects a node, becomes the designer's selection (exactly that one object).

#include <string>
#include <vector>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"

class TfrxComponent;
class TfrxCustomDesigner;
class TfrxReport;

class TfrxReportTreeForm : public TForm {
    KAROMIL_CLASS(TfrxReportTreeForm, TForm)
public:
    // owner is the designer; its report and selection list are used.
    explicit TfrxReportTreeForm(TComponent* owner);

    TfrxCustomDesigner* Designer = nullptr;
    TfrxReport* Report = nullptr;
    TTreeView* Tree = nullptr;
    TNotifyEvent OnSelectionChanged;  // the user selected a node

    // Rebuilds the tree, fully expanded, and selects the designer's first selected object; a
    // tree that already shows the report as it stands is kept and only its selection follows.
    void UpdateItems();
    // Selects the node of the designer's first selected object and scrolls it to the top.
    void UpdateSelection();
    void SetToolsColor(TColor v);

    // The parallel lists: the i-th object and its node, in the order of building.
    int NodeCount() const noexcept { return int(FNodes.size()); }
    TfrxComponent* NodeObject(int index) const { return FComponents.at(size_t(index)); }
    TTreeNode* Node(int index) const { return FNodes.at(size_t(index)); }
    // The button-strip picture of a node: 76 the report, 77 a report page, 78 a dialog page,
    // 79 a band, 75 any other object.
    int NodeImage(int index) const { return FImages.at(size_t(index)); }

private:
    bool ShowsReport() const;
    void AddObject(TfrxComponent* object, TTreeNode* parent);
    void TreeChanged(TObject* sender, TTreeNode* node);

    std::vector<TfrxComponent*> FComponents;
    std::vector<TTreeNode*> FNodes;
    std::vector<int> FImages;
    bool FUpdatingSelection = false;
};
