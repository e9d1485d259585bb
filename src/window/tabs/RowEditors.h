#pragma once

class QListView;

// Keeps an editor open on every row of the list's model, now and for rows added later, so that the
// buttons and fields of a row are real widgets: focusable, clickable and named for a screen reader.
// The delegate creates them and places them inside the painted row. In a RowEditorList a screen reader
// sees each row as a list item holding its editor's controls. Main thread.
void keepRowEditorsOpen(QListView& list);
