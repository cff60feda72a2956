// Sorting of the lists by one column (a COLUMN value): the typed compare functions, the default sort direction of
// every column (one table), and the online list's comparator.
//
// Every compare function returns -1, 0 or 1 (a first, equal, b first) and is a strict weak order
// in either direction: a row without a value (an empty text, a missing or non-finite number, a
// date of year 2000 or earlier) sorts after every row with a value in both directions, and two
// rows without a value are equal.
//
// UI thread (the comparators read the process-wide vehicle table).
#pragma once

#include "core/numbertext.h"  // CompareTextNoCase, CompareNaturalText
#include "platform/win/wintypes.h"
#include "ui/listview.h"
#include "vehicles/vehiclesonmap.h"  // COLUMN

class CPLOG;


// Which list a default direction is asked for.
enum class SortedList { Online, RouteHistory };

// The direction a column sorts in when it is first chosen: kSortDescending or kSortAscending.
int DefaultSortDirection(SortedList list, int column);

int CompareDoubleValues(double a, bool aHasValue, double b, bool bHasValue, bool ascending, bool zeroIsMissing);
int CompareIntValues(int a, bool aHasValue, int b, bool bHasValue, bool ascending, bool zeroIsMissing);
int ComparePositiveInts(int a, int b, bool ascending);
int CompareReportDates(const SYSTEMTIME& a, const SYSTEMTIME& b, bool ascending);
int CompareAddressParts(const CPLOG& a, const CPLOG& b, int column, bool ascending);
// By the vehicles' display names (numbers first = false); 0 for an index outside the table.
int CompareNodeNames(int a, int b, bool ascending);

// The online list's comparator: rows are vehicle indexes of the process-wide vehicle table. Picks
// the sort column's default direction on the first call after a new column was chosen.
int OnlineListCompare(const int* a, const int* b, CListView* list);
