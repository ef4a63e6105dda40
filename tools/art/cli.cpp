#include "art/cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "art/build.h"
#include "art/error.h"
#include "art/files.h"
#include "art/icon.h"
#include "host/output/distinct_files.h"
#include "host/words/help_words.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;
using host::tr_n;

namespace {

// A check of a whole number from `least` to `most`, refused in our words.
CLI::Validator whole_number_from(int least, int most) {
  return CLI::Validator(
      [least, most](const std::string& text) {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
          return format(tr("expected a whole number from %d to %d, not %s"), least, most,
                        host::quoted(text).c_str());
        }
        return std::string();
      },
      "");
}

bool ends_with(const std::string& s, std::string_view suffix) {
  // The length is compared first; with a text shorter than the suffix, the unsigned subtraction
  // below would wrap round.
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void to_png(const std::string& file, const std::string& palette_path, const std::string& out_path,
            std::ostream& out) {
  const bool is_text_palette = ends_with(file, ".txt");
  const std::vector<uint8_t> bytes = read_file_bytes(file);
  const picture_kind* kind = kind_for_file_name(file);
  if (is_text_palette || is_palette_file_name(file) ||
      (kind == nullptr && bytes.size() == palette_entries * 3)) {
    const game_palette palette =
        is_text_palette ? parse_palette_text(std::string(bytes.begin(), bytes.end()), file)
                        : palette_from_bytes(bytes, file);
    write_file_bytes(out_path, palette_swatch_png(palette));
    out << format(tr("wrote the palette's swatches to %s"), host::quoted_name(out_path).c_str())
        << "\n";
    return;
  }
  if (kind == nullptr) {
    kind = kind_for_length(bytes.size());
  }
  if (kind == nullptr) {
    throw art_error(format(tr_n("%s: neither the name nor the length (%zu byte) is that of a game "
                                "data file",
                                "%s: neither the name nor the length (%zu bytes) is that of a game "
                                "data file",
                                bytes.size()),
                           host::quoted_name(file).c_str(), bytes.size()));
  }
  if (palette_path.empty()) {
    throw usage_error(tr("to-png needs --palette for a picture file"));
  }
  const game_palette palette = load_palette_file(palette_path);
  const picture picture = picture_from_data(bytes, *kind, file);
  write_file_bytes(out_path, picture_to_png(picture, *kind, palette));
  out << format(tr("wrote a %dx%d picture to %s"), kind->width, kind->height,
                host::quoted_name(out_path).c_str())
      << "\n";
}

void from_png(const std::string& file, const std::string& palette_path, const std::string& out_path,
              const std::string& kind_name, std::ostream& out) {
  const picture_kind* kind = nullptr;
  if (!kind_name.empty()) {
    kind = kind_for_file_name(kind_name);
    if (kind == nullptr) {
      kind = kind_for_file_name(kind_name + ".pic");
    }
    if (kind == nullptr) {
      throw usage_error(format(tr("--kind %s is not one of the game's pictures"),
                               host::quoted(kind_name).c_str()));
    }
  } else {
    kind = kind_for_file_name(out_path);
    if (kind == nullptr) {
      kind = kind_for_file_name(file);
    }
    if (kind == nullptr) {
      throw usage_error(format(tr("cannot tell which picture %s is: name it like torm.pic or give "
                                  "--kind"),
                               host::quoted_name(out_path).c_str()));
    }
  }
  const game_palette palette = load_palette_file(palette_path);
  const indexed_png png = decode_indexed_png(read_file_bytes(file), file);
  const picture picture = picture_from_png(png, *kind, palette, file);
  write_file_bytes(out_path, picture_to_data(picture, *kind));
  out << format(tr("wrote %s data to %s"), std::string(kind->data_name).c_str(),
                host::quoted_name(out_path).c_str())
      << "\n";
}

}  // namespace

int run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{
      tr("Builds the game's data files from the editable art, and turns them back into PNG")};
  app.set_version_flag("--version", "torma-art " TORMA_ART_VERSION,
                       tr("Display program version information and exit"));
  app.require_subcommand(1);
  // Set before the commands, which take it from here.
  app.failure_message(host::own_failure_message);

  std::string assets_dir;
  std::string out_dir;
  CLI::App* build =
      app.add_subcommand("build", tr("Write the ten data files from the assets folder"));
  build->add_option("--assets", assets_dir, tr("folder with palette.txt and the PNGs"))
      ->required()
      ->type_name(tr("DIR"));
  build->add_option("--out", out_dir, tr("folder to write the data files into"))
      ->required()
      ->type_name(tr("DIR"));

  std::string file;
  std::string palette_path;
  std::string out_path;
  CLI::App* to = app.add_subcommand("to-png", tr("Turn a data file into an indexed PNG"));
  to->add_option("file", file, tr("palette, title.pic, torm.pic or a 20x20 .pic"))
      ->required()
      ->type_name(tr("FILE"));
  to->add_option("--palette", palette_path, tr("palette data file or palette.txt"))
      ->type_name(tr("FILE"));
  to->add_option("-o,--output", out_path, tr("PNG to write"))->required()->type_name(tr("FILE"));

  std::string kind_name;
  CLI::App* from = app.add_subcommand("from-png", tr("Turn one indexed PNG into a data file"));
  from->add_option("file", file, tr("indexed PNG in the game palette"))
      ->required()
      ->type_name(tr("FILE"));
  from->add_option("--palette", palette_path, tr("palette data file or palette.txt"))
      ->required()
      ->type_name(tr("FILE"));
  from->add_option("-o,--output", out_path, tr("data file to write"))
      ->required()
      ->type_name(tr("FILE"));
  from->add_option("--kind", kind_name,
                   tr("which picture, e.g. torm.pic (default: from -o's name)"))
      ->type_name(tr("NAME"));

  std::vector<std::string> png_files;
  CLI::App* repalette = app.add_subcommand(
      "repalette", tr("Give indexed PNGs the game palette, keeping their indices"));
  repalette->add_option("--palette", palette_path, tr("palette data file or palette.txt"))
      ->required()
      ->type_name(tr("FILE"));
  repalette->add_option("files", png_files, tr("PNGs to rewrite in place"))
      ->required()
      ->type_name(tr("FILE"));

  int icon_size = 0;
  std::string icon_format = "png";
  CLI::App* icon = app.add_subcommand(
      "icon", tr("Draw the program's icon: the predator on the water, at a size in pixels"));
  icon->add_option("--assets", assets_dir, tr("folder with palette.txt and torm.png"))
      ->required()
      ->type_name(tr("DIR"));
  icon->add_option("--size", icon_size,
                   format(tr("width and height in pixels, %d to %d"), min_icon_size, max_icon_size))
      ->required()
      ->check(whole_number_from(min_icon_size, max_icon_size))
      ->type_name(tr("N"));
  icon->add_option("--format", icon_format, tr("png, or header: C++ constants of its pixels"))
      ->check(CLI::Validator(
          [](const std::string& text) {
            return text == "png" || text == "header"
                       ? std::string()
                       : format(tr("expected png or header, not %s"), host::quoted(text).c_str());
          },
          ""))
      ->type_name("png|header");
  icon->add_option("-o,--output", out_path, tr("file to write"))->required()->type_name(tr("FILE"));

  host::translate_help(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is shown with status 0; a bad command line is status 2, marked as
    // the tool's own message.
    std::ostringstream message;
    if (app.exit(e, out, message) == 0) {
      return 0;
    }
    err << "torma-art: " << message.str();
    return 2;
  }

  try {
    // The file written must be none of those read, or writing it would
    // destroy them (repalette rewrites its files in place, as asked).
    if (to->parsed() || from->parsed() || icon->parsed()) {
      std::vector<host::named_file> inputs;
      if (!file.empty()) inputs.push_back({"the input", file});
      if (!palette_path.empty()) inputs.push_back({"the input", palette_path});
      if (icon->parsed()) {
        inputs.push_back({"the input", std::filesystem::path(assets_dir) / "palette.txt"});
        inputs.push_back({"the input", std::filesystem::path(assets_dir) / "torm.png"});
      }
      if (const auto overlap = host::same_file_twice({{"-o", out_path}}, inputs)) {
        throw usage_error(*overlap);
      }
    }
    if (build->parsed()) {
      // No data file written may be an asset read (a link in --out to one).
      std::vector<host::named_file> inputs, outputs;
      for (const std::string& asset : asset_files(assets_dir))
        inputs.push_back({"the input", asset});
      for (const std::string& data : data_files_in(out_dir)) outputs.push_back({"--out", data});
      if (const auto overlap = host::same_file_twice(outputs, inputs)) {
        throw usage_error(*overlap);
      }
    }
    if (build->parsed()) {
      const std::vector<data_file> files = build_data(assets_dir);
      write_data(files, out_dir);
      out << format(tr_n("wrote %zu data file to %s", "wrote %zu data files to %s", files.size()),
                    files.size(), host::quoted_name(out_dir).c_str())
          << "\n";
    } else if (to->parsed()) {
      to_png(file, palette_path, out_path, out);
    } else if (from->parsed()) {
      from_png(file, palette_path, out_path, kind_name, out);
    } else if (repalette->parsed()) {
      const game_palette palette = load_palette_file(palette_path);
      // Every file is read and made anew before any is replaced.
      std::vector<file_bytes> rewritten;
      for (const std::string& png : png_files) {
        rewritten.push_back({png, repalette_png(read_file_bytes(png), palette, png)});
      }
      write_files_together(rewritten);
      out << format(tr_n("rewrote the palette of %zu PNG file",
                         "rewrote the palette of %zu PNG files", png_files.size()),
                    png_files.size())
          << "\n";
    } else if (icon->parsed()) {
      const rgba_image image = make_icon_from_assets(assets_dir, icon_size);
      if (icon_format == "header") {
        const std::string text = icon_header(image);
        write_file_bytes(out_path, std::vector<uint8_t>(text.begin(), text.end()));
      } else {
        write_file_bytes(out_path, encode_rgba_png(image.width, image.height, image.rgba));
      }
      out << format(tr("wrote a %dx%d icon to %s"), icon_size, icon_size,
                    host::quoted_name(out_path).c_str())
          << "\n";
    }
  } catch (const usage_error& e) {
    err << "torma-art: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "torma-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace art
