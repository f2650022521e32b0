#pragma once
// Expressions: a tree of operand and operator nodes, built left to right from the operands
// and operator texts the program builder feeds in; each operator finds its place by priority.
// Complete type-checks the tree and marks the nodes that may take the Integer and Boolean
// fast paths.

#include <memory>
#include <string>
#include <vector>

#include "script/Interpreter.h"

class TfsDesignator;
class TfsDesignatorItem;
class TfsSetExpression;

class TfsExpressionNode : public TfsCustomVariable {
public:
    explicit TfsExpressionNode(bool operand) : TfsCustomVariable("", tcVariant, ""), FOperand(operand) {}
    std::unique_ptr<TfsExpressionNode> Left, Right;
    TfsExpressionNode* ParentNode = nullptr;
    // Where the node's value is stored when reading it runs nothing (a constant, a variable, a
    // parameter): operators then read it in place instead of copying it. nullptr otherwise.
    const Variant* Direct = nullptr;
    // Set by Complete: the height of the subtree when it is Integer arithmetic (+ - * div mod)
    // of operands read in place, so that it can be computed on plain integers without running
    // anything; 0 otherwise. Kept small: it bounds the stack that computation needs.
    uint8_t IntDepth = 0;
    virtual int Priority() const = 0;
    bool IsOperand() const noexcept { return FOperand; }

private:
    bool FOperand;
};

class TfsOperandNode : public TfsExpressionNode {
public:
    explicit TfsOperandNode(const Variant& value);
    int Priority() const override { return 0; }
};

class TfsDesignatorNode : public TfsOperandNode {
public:
    explicit TfsDesignatorNode(std::unique_ptr<TfsDesignator> designator);
    ~TfsDesignatorNode() override;
    TfsDesignator* Designator() const noexcept { return FDesignator.get(); }
    TfsCustomVariable* Source() const noexcept { return FSource; }
    Variant GetValue() override;

private:
    std::unique_ptr<TfsDesignator> FDesignator;
    TfsCustomVariable* FSource;
    // The designator's one step when it calls a script procedure by name alone, built complete.
    TfsDesignatorItem* FCall = nullptr;
};

class TfsSetNode : public TfsOperandNode {
public:
    explicit TfsSetNode(std::unique_ptr<TfsSetExpression> set);
    ~TfsSetNode() override;
    TfsSetExpression* Set() const noexcept { return FSet.get(); }
    Variant GetValue() override;

private:
    std::unique_ptr<TfsSetExpression> FSet;
};

enum TfsOpCode : uint8_t {
    opNone,
    opGreat,
    opLess,
    opLessEq,
    opGreatEq,
    opNonEq,
    opEq,
    opPlus,
    opMinus,
    opOr,
    opXor,
    opMul,
    opDivFloat,
    opDivInt,
    opMod,
    opAnd,
    opShl,
    opShr,
    opLeftBracket,
    opRightBracket,
    opNot,
    opUnMinus,
    opIn,
    opIs,
};

// One step of an operator's integer program (see TfsOperatorNode::IntProgram). The operand
// of a step is read in place (Operand) or, for a literal Integer, kept in the step (Const).
struct TfsIntStep {
    enum Code : uint8_t {
        Push,  // the operand's integer onto the stack
        PushConst,  // the literal onto the stack
        // + - * div mod, by where the right operand is: Stacked combines the two topmost entries
        // into one (the entry below is the left operand), Operand and Const combine the topmost
        // entry with the step's operand or literal.
        PlusStacked,
        PlusOperand,
        PlusConst,
        MinusStacked,
        MinusOperand,
        MinusConst,
        MulStacked,
        MulOperand,
        MulConst,
        DivIntStacked,
        DivIntOperand,
        DivIntConst,
        ModStacked,
        ModOperand,
        ModConst,
    };
    Code Action;
    const Variant* Operand = nullptr;
    int64_t Const = 0;
};

class TfsOperatorNode : public TfsExpressionNode {
public:
    TfsOperatorNode(TfsOpCode code, bool strCat, TfsScript* script);
    TfsOpCode OpCode;
    bool StrCat;  // "strcat": text of left and right when the left value is a string
    bool IntFastPath = false;
    bool BoolShortCut = false;
    bool IntOperands = false;  // both operands have an IntDepth: try them as plain integers first
    // Otherwise a binary operator whose left operand is no operator (F(x) + G(y)): both are
    // read and combined at once, without the general dispatch.
    bool PlainOperands = false;
    bool IntResult = false;  // IntOperands, and the operator is + - * div mod: its value is an Integer
    // With IntOperands: the node as one flat program on plain integers, left operand first,
    // which leaves the value on its stack (with IntResult) or else the left value and the right
    // value. Set by Complete. A loop over it keeps the integer path free of calls and recursion
    // whatever the compiler inlines.
    std::vector<TfsIntStep> IntProgram;
    int Priority() const override;
    Variant GetValue() override;
    // With IntResult: the value GetValue gives, as a plain integer. False when an operand holds
    // no integer (a Null, say); GetValue then computes the value the general way.
    bool IntValue(int64_t& out) const;

private:
    Variant GeneralValue();  // GetValue past the plain-integer path, kept apart to keep that path lean
    Variant BothOperands();  // reads left and right, in that order, and combines them
    Variant Combine(const Variant& l, const Variant& r) const;  // the operators of two operands
    Variant CombineGeneral(const Variant& l, const Variant& r) const;  // Combine past two plain integers
    Variant WithLeft(const Variant& l);  // the value, the left operand's value given
    TfsScript* FScript;  // for "is": the class named on the right
};

// A set constructor [a, b..c]; a range b..c is kept as b, nullptr, c.
class TfsSetExpression : public TfsCustomVariable {
public:
    TfsSetExpression() : TfsCustomVariable("", tcVariant, "") {}
    ~TfsSetExpression() override;
    void Add(std::unique_ptr<class TfsExpression> item);  // nullptr marks a range
    int ItemCount() const noexcept { return int(FItems.size()); }
    Variant GetValue() override;
    bool InSet(const Variant& value);

private:
    std::vector<std::unique_ptr<class TfsExpression>> FItems;
};

class TfsExpression : public TfsCustomVariable {
public:
    explicit TfsExpression(TfsScript* script);
    ~TfsExpression() override;

    TfsExpressionNode* Root() const noexcept { return FRoot.get(); }
    std::string SourceText;

    void AddOperand(const Variant& value);
    void AddDesignator(std::unique_ptr<TfsDesignator> designator);
    void AddSet(std::unique_ptr<TfsSetExpression> set);
    // Raises Exception for an operator text the engine does not know.
    void AddOperator(const std::string& text);
    // The position of the first operator whose operands do not fit, or ''.
    std::string Complete();
    // For target := target op operand: removes the target operand and answers the compound
    // operator ("+", "-", "*", "/"), or " " when the shape does not fit.
    std::string Optimize(TfsDesignator* target);
    TfsCustomVariable* SingleItem() const;

    Variant GetValue() override { return FRoot->GetValue(); }
    Variant Evaluate() { return FRoot->GetValue(); }  // GetValue without the virtual call
    void SetValue(const Variant& value) override;

private:
    void AddNode(std::unique_ptr<TfsExpressionNode> node);
    static void Link(TfsExpressionNode* parent, std::unique_ptr<TfsExpressionNode> child);
    static std::unique_ptr<TfsExpressionNode> Detach(TfsExpressionNode* parent, TfsExpressionNode* child);
    void Check(TfsExpressionNode* node, TfsTypeCode& code, std::string& typeName, std::string& errorPos);
    void CheckOperator(TfsOperatorNode* op, TfsTypeCode lc, const std::string& ln, TfsTypeCode rc,
        const std::string& rn, std::string& errorPos);

    TfsScript* FScript;
    std::unique_ptr<TfsExpressionNode> FRoot;
    TfsExpressionNode* FCurrent;
};
