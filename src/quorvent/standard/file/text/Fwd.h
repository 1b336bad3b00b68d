#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::standard::file::text {
class CsvText;
class TextFile;
class TextLibrary;
class TextLoaderFactory;
} // namespace quorvent::standard::file::text
