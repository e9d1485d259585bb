#pragma once

class QListView;

// Keeps an editor open on every row of the list's model that is on screen, so that the buttons and
// fields of a row are real widgets: focusable, clickable and named for a screen reader. Rows scrolled
// away lose theirs (a row holding the keyboard focus keeps it), so a long list or a flood of rows costs
// only the editors a screen shows. The delegate creates them and places them inside the painted row.
// The keyboard's chain through the controls and the screen reader's news of the list are brought up to
// date once per batch of changes. In a RowEditorList a screen reader sees each row as a list item
// holding its editor's controls. Main thread.
void keepRowEditorsOpen(QListView& list);
