#pragma once
// Component streaming: a component with its published properties, its DefineProperties entries
// and its children, in the value encoding of Filer.h.
//
// A component is written as
//     class name, component name            (each a length byte and the characters)
//     published entries ... list end        (only what is stored and differs from its default)
//     DefineProperties entries ... list end
//     child components ... list end         (GetChildren (proc, root), each written the same way)
// and a published entry as its name and one value:
//     integers and characters     the smallest integer form
//     Boolean                     vaFalse / vaTrue
//     enumerations                vaIdent and the value's name
//     sets                        vaSet, the names of the elements, an empty name
//     strings                     a long string
//     collections                 vaCollection, per item vaList + its published entries + list end,
//                                 then a list end
//     other persistent objects    their own published entries, named "Property.Sub"
//     component references        vaIdent and the referenced component's name
// A property without a default is written whenever its stored rule allows; a string whose
// default is empty is written when it is not empty. Events are not written (handlers are code);
// a float or Variant property raises EWriteError rather than be dropped silently.
//
// Reading creates each child from its class name (the class must be registered, see
// ClassRegistry.h), owned by the root, attaches it to its parent (SetParentComponent), and keeps
// every component read in a loading bracket (BeginLoading) until the whole tree is read; then
// Loaded runs on each, in reading order. Damaged data or an unknown class or property raises
// EReadError; what was read before stays.

#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"

// Writes `component` and its children; `root` is the component whose children are written
// (GetChildren lists those it owns) and against which references are named.
void WriteComponent(TWriter& writer, TComponent* component, TComponent* root);

// Reads the component stored at the reader's position into `instance`, which must be of the
// stored class (EReadError otherwise). Children become components of `root`.
void ReadComponent(TReader& reader, TComponent* instance, TComponent* root);

// Reads a stored component as a new one of its stored class, owned by `root` and attached to
// `parent` when one is given.
TComponent* ReadNewComponent(TReader& reader, TComponent* root, TComponent* parent);
