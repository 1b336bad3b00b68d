#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace item {
class Inventory;
struct Item;
class ItemLibrary;
} // namespace item
