#!/usr/bin/perl
# A terminal screen as tmux's `capture-pane -e -p -N` prints it (text with SGR colour sequences)
# turned into an SVG picture: one rectangle per run of a background colour, one text element per
# run of a foreground colour, in a monospace font, with the xterm palette the terminal used.
#   screen-to-svg.pl [--cursor COLUMN,ROW] [--title TEXT] < capture > picture.svg
# COLUMN and ROW count from 0, as tmux's #{cursor_x} and #{cursor_y}.
use strict;
use warnings;
use Getopt::Long;

my ($cursor, $title) = ('', 'terminal screen');
GetOptions('cursor=s' => \$cursor, 'title=s' => \$title) or die "usage: $0 [--cursor X,Y] [--title TEXT]\n";
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';

# A cell is 9 by 18 pixels; the font's advance is 0.6 em in every common monospace font.
my ($cellWidth, $cellHeight, $fontSize, $baseline) = (9, 18, 15, 14);
my ($defaultForeground, $defaultBackground) = ('#aaaaaa', '#000000');

# xterm's 256 colours: its 16 system colours, the 6x6x6 cube and the grey ramp.
my @palette = map { "#$_" } qw(000000 cd0000 00cd00 cdcd00 0000ee cd00cd 00cdcd e5e5e5
                                 7f7f7f ff0000 00ff00 ffff00 5c5cff ff00ff 00ffff ffffff);
my @cubeLevels = (0, 95, 135, 175, 215, 255);
for my $i (0 .. 215) {
  push @palette, sprintf('#%02x%02x%02x', $cubeLevels[int($i / 36)], $cubeLevels[int($i / 6) % 6],
                         $cubeLevels[$i % 6]);
}
push @palette, sprintf('#%02x%02x%02x', (8 + 10 * $_) x 3) for 0 .. 23;

# The style carries over from one line to the next, as tmux writes only its changes.
my %style = (foreground => -1, background => -1, bold => 0, reverse => 0);
sub ApplySgr {
  my @codes = map { $_ eq '' ? 0 : $_ } split /[;:]/, $_[0], -1;
  @codes = (0) unless @codes;
  while (@codes) {
    my $code = shift @codes;
    if ($code == 0) { %style = (foreground => -1, background => -1, bold => 0, reverse => 0) }
    elsif ($code == 1) { $style{bold} = 1 }
    elsif ($code == 22) { $style{bold} = 0 }
    elsif ($code == 7) { $style{reverse} = 1 }
    elsif ($code == 27) { $style{reverse} = 0 }
    elsif ($code >= 30 && $code <= 37) { $style{foreground} = $code - 30 }
    elsif ($code >= 90 && $code <= 97) { $style{foreground} = $code - 82 }
    elsif ($code == 39) { $style{foreground} = -1 }
    elsif ($code >= 40 && $code <= 47) { $style{background} = $code - 40 }
    elsif ($code >= 100 && $code <= 107) { $style{background} = $code - 92 }
    elsif ($code == 49) { $style{background} = -1 }
    elsif (($code == 38 || $code == 48) && @codes >= 2 && $codes[0] == 5) {
      $style{$code == 38 ? 'foreground' : 'background'} = $codes[1];
      splice @codes, 0, 2;
    }
  }
}

# Each cell: [character, foreground colour, background colour, bold].
my @rows;
while (my $line = <STDIN>) {
  chomp $line;
  my @cells;
  while ($line =~ /\G(?:\e\[([0-9;:]*)([A-Za-z])|(.))/gs) {
    if (defined $3) {
      my $foreground = $style{foreground} < 0 ? $defaultForeground : $palette[$style{foreground}];
      my $background = $style{background} < 0 ? $defaultBackground : $palette[$style{background}];
      ($foreground, $background) = ($background, $foreground) if $style{reverse};
      push @cells, [$3, $foreground, $background, $style{bold}];
    } elsif ($2 eq 'm') {
      ApplySgr($1);
    }
  }
  push @rows, \@cells;
}
my $columns = 0;
for (@rows) { $columns = @$_ if @$_ > $columns }
my ($width, $height) = ($columns * $cellWidth, @rows * $cellHeight);

sub Escape {
  my ($text) = @_;
  $text =~ s/&/&amp;/g;
  $text =~ s/</&lt;/g;
  $text =~ s/>/&gt;/g;
  return $text;
}

print qq{<svg xmlns="http://www.w3.org/2000/svg" width="$width" height="$height" },
  qq{viewBox="0 0 $width $height" role="img">\n};
print '<title>', Escape($title), "</title>\n";
print qq{<rect width="$width" height="$height" fill="$defaultBackground"/>\n};
print qq{<g font-family="DejaVu Sans Mono, Menlo, Consolas, Liberation Mono, monospace" },
  qq{font-size="$fontSize" xml:space="preserve">\n};
for my $row (0 .. $#rows) {
  my $cells = $rows[$row];
  my $y = $row * $cellHeight;
  # Backgrounds: one rectangle per run of one colour other than the screen's own.
  for (my $start = 0; $start < @$cells;) {
    my $end = $start;
    $end++ while $end + 1 < @$cells && $cells->[$end + 1][2] eq $cells->[$start][2];
    if ($cells->[$start][2] ne $defaultBackground) {
      printf qq{<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>\n}, $start * $cellWidth, $y,
        ($end - $start + 1) * $cellWidth, $cellHeight, $cells->[$start][2];
    }
    $start = $end + 1;
  }
  # Text: one element per run of one foreground and weight, stretched to its cells so that the
  # columns line up whatever font the reader has.
  for (my $start = 0; $start < @$cells;) {
    my $end = $start;
    $end++ while $end + 1 < @$cells && $cells->[$end + 1][1] eq $cells->[$start][1] &&
      $cells->[$end + 1][3] == $cells->[$start][3];
    my $text = join '', map { $_->[0] } @$cells[$start .. $end];
    my $leading = $text =~ /^( *)/ ? length $1 : 0;
    $text =~ s/ +$//;
    if (length $text > $leading) {
      my $shown = substr $text, $leading;
      printf qq{<text x="%d" y="%d" fill="%s"%s textLength="%d" lengthAdjust="spacingAndGlyphs">%s</text>\n},
        ($start + $leading) * $cellWidth, $y + $baseline, $cells->[$start][1],
        $cells->[$start][3] ? ' font-weight="bold"' : '', length($shown) * $cellWidth, Escape($shown);
    }
    $start = $end + 1;
  }
}
print "</g>\n";
if ($cursor =~ /^(\d+),(\d+)$/ && $2 < @rows && $1 < @{$rows[$2]}) {
  # The cursor as the terminal draws it: an underline in the colour of its cell's text.
  printf qq{<rect x="%d" y="%d" width="%d" height="2" fill="%s"/>\n}, $1 * $cellWidth,
    $2 * $cellHeight + $cellHeight - 3, $cellWidth, $rows[$2][$1][1];
}
print "</svg>\n";
