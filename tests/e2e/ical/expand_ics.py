#!/usr/bin/python3
"""The days an iCalendar file shows, expanded by an implementation independent of veltamo-ical
(python3-icalendar and python3-recurring-ical-events), in the form the calendar lists its items:
one line "YYYY-MM-DD<TAB>text" per item and day, sorted. A timed event's text starts with its local
start time on its first day; texts are cut to the 79 Windows-1252 characters an item holds.

Usage: expand_ics.py FILE.ics FIRST_YEAR LAST_YEAR"""
import datetime
import sys

import icalendar
import recurring_ical_events

MAX_DAYS = 31


def local(value):
    if isinstance(value, datetime.datetime):
        return value.astimezone() if value.tzinfo else value
    return value


def item_text(text):
    text = ''.join(' ' if ord(c) < 0x20 else c for c in text).strip(' \t')
    return text.encode('cp1252', errors='replace')[:79].decode('cp1252')


def main():
    path, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    calendar = icalendar.Calendar.from_ical(open(path, 'rb').read())
    begin, end = datetime.date(first - 1, 12, 1), datetime.date(last + 1, 2, 1)
    lines = []
    for event in recurring_ical_events.of(calendar).between(begin, end):
        if str(event.get('STATUS', '')).upper() == 'CANCELLED':
            continue
        summary = str(event.get('SUMMARY', ''))
        start = local(event['DTSTART'].dt)
        stop = local(event['DTEND'].dt) if 'DTEND' in event else None
        if stop is None and 'DURATION' in event:
            stop = start + event['DURATION'].dt
        timed = isinstance(start, datetime.datetime)
        day = start.date() if timed else start
        after = day + datetime.timedelta(days=1)
        if stop is not None:
            if timed:
                last_day = stop.date() if stop.time() == datetime.time(0, 0) else stop.date() + datetime.timedelta(days=1)
            else:
                last_day = stop
            after = max(after, last_day)
        for n in range(min((after - day).days, MAX_DAYS)):
            date = day + datetime.timedelta(days=n)
            text = ('%02d:%02d ' % (start.hour, start.minute) if timed and n == 0 else '') + summary
            if first <= date.year <= last:
                lines.append('%s\t%s' % (date.isoformat(), item_text(text)))
    for line in sorted(lines):
        print(line)


main()
